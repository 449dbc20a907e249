// The stochasticity of the model summary: the kinds of stochasticity and their settings, the
// standard-deviation matrices and the catastrophes.

#include "report/summary/model_summary_run.h"

namespace vostrel::summary_detail {

namespace {

inline constexpr EnumTexts<CorrWithinKind, 4> kCorrWithinText{
    {"All correlated (F, S, K)", "F and S correlated", "All uncorrelated (F, S, K)", ""}};

}  // namespace

void TSummaryRun::WriteStochasticity() {
  html.Line("<H1>Stochasticity</H1>");
  const bool deterministic = m.MaxRep < 1;
  const bool fluctuations = m.SumOfUsedStdDevMatrixValues() >= 1e-6;
  if (deterministic)
    html.Line("<P>Deterministic model</P>");
  else
    html.Line(m.Demog_Stoch ? "<P>Demographic stochasticity is used</P>"
                            : "<P>Demographic stochasticity is not used</P>");
  if (!deterministic) {
    html.Line(fluctuations
                  ? "<P>Environmental stochasticity distribution: " + std::string(NameDistrib[m.Distrib]) + "</P>"
                  : "<P>No environmental fluctuations</P>");
    if (m.DispCV != 0.0) html.Line("<P>CV for dispersal: " + N.Standard(m.DispCV) + "</P>");
  }
  if (m.CVerror != 0.0) html.Line("<P>CV (sampling error for N): " + N.Standard(m.CVerror) + "</P>");
  if (!deterministic) {
    if (m.FirstTforRisk == 1)
      html.Line("<P>The initial time step is excluded from risk calculations</P>");
    else if (m.FirstTforRisk > 1)
      html.Line("<P>The initial " + std::to_string(m.FirstTforRisk) +
                " time steps are excluded from risk calculations</P>");
    html.Line("<P>Extinction threshold for rerazorulation = " + N.Fixed(m.ExtinctThr, 1, 0) + "</P>");
    html.Line("<P>Explosion threshold for rerazorulation = " + N.Fixed(m.ExplodeThr, 1, 0) + "</P>");
  }
  html.Line("<P>When abundance is below local threshold: " + std::string(NameWhenBelow[m.WhenBelow]) + "</P>");
  if (deterministic) return;
  if (m.Cat1().IsUsed(m.PopList, 1) && m.Cat2().IsUsed(m.PopList, 2) && m.Cat1().CatType() == m.Cat2().CatType())
    html.Line("<P>Correlation between the two catastrophes: " + m.CatastropheCorrelationStr() + "</P>");
  if (fluctuations) {
    html.Line("<P>Within-population correlation: " + std::string(kCorrWithinText[m.CorrWithin]) + "</P>");
    html.Line("<P>(F = fecundity, S = survival, K = carrying capacity)</P>");
  }
  if (!m.Override && m.Stages() > 2) {
    if (m.PoolVar)
      html.Line("<P>Pooled variance for survivals</P>");
    else if (m.NegSurvCorr)
      html.Line("<P>Negative correlation for largest survival</P>");
  }
  if (m.Stages() > 1) WriteStdDevMatrices();
  WriteCatastrophes();
}

void TSummaryRun::WriteStdDevMatrices() {
  html.Line("<H2>Standard deviations matrix</H2>");
  for (int k = 1; k <= m.SDMats; ++k) {
    const MatrixX& sd = m.SDevMat[std::size_t(k)];
    bool allZero = true;
    for (int i = 1; i <= m.Stages(); ++i)
      for (int j = 1; j <= m.Stages(); ++j) allZero = allZero && sd(std::size_t(i), std::size_t(j)) == 0.0;
    const std::string name = HtmlText(m.SDMult[std::size_t(k)].SDMName.str());
    if (allZero) {
      html.Line(m.SDMats == 1 ? "<P>All st. dev. = 0</P>" : "<P>All st. dev. (" + name + ") = 0</P>");
      continue;
    }
    WriteStageTable("<B>" + name + "</B>", sd);
    if (k < m.SDMats) html.Line("<BR>");
  }
}

void TSummaryRun::WriteCatastrophes() {
  html.Line("<H2>Catastrophes</H2>");
  const int used = m.CatastrophesUsed();
  if (used == 0)
    html.Line("<P>There are no catastrophes.</P>");
  else if (used == 1)
    html.Line("<P>There is 1 catastrophe.</P>");
  else
    html.Line("<P>There are " + std::to_string(used) + " catastrophes, which are independent.</P>");
  for (int k = 1; k <= 2; ++k)
    if (m.Catastrophes(k).IsUsed(m.PopList, k)) WriteCatastrophe(k);
}

void TSummaryRun::WriteCatastrophe(int k) {
  const TCatastrophe& cat = m.Catastrophes(k);
  html.Line("<P><BR><B>Catastrophe " + std::to_string(k) + ":</B></P>");
  BeginIndentedBlock();
  html.Line("<P>Name: " + HtmlText(cat.Name()) + "</P>");
  html.Line("<P>Extent: " + std::string(NameCatType[cat.CatType()]) + "</P>");
  if (cat.CatType() == CatKind::Whole) {
    std::string line = "<P>Probability = " + N.Fixed(cat.LoadedProbSinceLast(1), 1, 2);
    if (!cat.ProbabilityIsStatic()) line += "(at time step 1, see" + HtmlText(cat.ProbStr()) + ")";
    html.Line(line + "</P>");
  } else {
    html.Line("<P>Probability: see \"Populations\" below</P>");
  }
  html.Line("<P>Affects " + HtmlText(LowerCase(cat.AffectsStr())) + "</P>");
  html.Line("<P>Local multipliers: see \"Populations\" below</P>");
  WriteCatastropheMultipliers(k);
  if (cat.Spread() == TCatSpread::CarriedByDispersers)
    html.Line("<P>Spreading by dispersers (probability per disperser=" + N.RunTimeExponent(cat.InfectionPerDisp()) +
              "</P>");
  else if (cat.Spread() == TCatSpread::SpreadByVector)
    html.Line("<P>Spreading by vector</P>");
  if (m.ResetVRateTrendAfterCat) html.Line("<P>Temporal trends of vital rates are reset after a catastrophe</P>");
  EndIndentedBlock();
}

void TSummaryRun::WriteCatastropheMultipliers(int k) {
  const TCatastrophe& cat = m.Catastrophes(k);
  const bool abundances = cat.Effect().Contains(TCatastropheEffect::Abund);
  if (!abundances && !cat.Effect().Contains(TCatastropheEffect::Vital)) return;
  const MatrixR& byStage = k == 1 ? m.CatEffNst : m.Cat2EffNst;
  const MatrixR& byRate = k == 1 ? m.CatEffMat : m.Cat2EffMat;
  const int stages = m.Stages();
  const float first = abundances ? byStage(1, 1) : byRate(1, 1);
  bool allEqual = true;
  for (int i = 1; i <= (abundances ? 1 : stages); ++i)
    for (int j = 1; j <= stages; ++j)
      allEqual =
          allEqual && (abundances ? byStage(1, std::size_t(j)) : byRate(std::size_t(i), std::size_t(j))) == first;
  if (allEqual) {
    html.Line("<P>All stage-specific multipliers are equal to " + N.Standard(first) + "</P>");
    return;
  }
  html.Line("<P>Stage-specific multipliers:</P>");
  if (!abundances) {
    WriteStageTable("&nbsp;", byRate);
    return;
  }
  html.Open("<TABLE BORDER=\"1\">");
  html.Open("<TR>");
  for (int s = 1; s <= stages; ++s) html.Line("<TD>" + StageName(s) + "</TD>");
  html.Close("</TR>");
  html.Open("<TR>");
  for (int s = 1; s <= stages; ++s) html.Line("<TD>" + N.Standard(byStage(1, std::size_t(s))) + "</TD>");
  html.Close("</TR>");
  html.Close("</TABLE>");
}

}  // namespace vostrel::summary_detail
