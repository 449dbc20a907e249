/*
 * Builds the per-population state record and writes both state records as JSON. Resize gives every
 * field its full shape, filled with zeros. AppendJson writes the population record as text, member
 * by member in a fixed order, and its to_json parses that same text, so the tree form and the sent
 * text agree. The global record is built directly as a JSON object.
 */
#include "control/rpc_state_vars.h"

#include <nlohmann/json.hpp>

#include "control/json_text.h"

namespace vostrel {

namespace {

template <class T>
std::vector<std::vector<T>> Zeros2(uint32_t a, uint32_t b) {
  return std::vector<std::vector<T>>(a, std::vector<T>(b, T()));
}

template <class T>
std::vector<std::vector<std::vector<T>>> Zeros3(uint32_t a, uint32_t b, uint32_t c) {
  return std::vector<std::vector<std::vector<T>>>(a, Zeros2<T>(b, c));
}

}  // namespace

void TRpcVostrelStateVarsPop::Resize(uint32_t n, uint32_t s) {
  currentYear = 0;
  for (auto* v : {&popAbundTot, &popAbundFem, &popAbundMale, &popK2, &popK}) v->assign(n, 0);
  for (auto* v : {&PBM, &NDF, &NDS, &NDK, &popCatProb, &popRmax}) v->assign(n, 0.0);
  // For n = 3 populations and s = 2 stages, disperserMat is 3×3×2, dispersalMat is 3×3, the [n][s]
  // fields are 3×2, and both stage matrices are 3×2×2.
  disperserMat = Zeros3<double>(n, n, s);
  dispersalMat = Zeros2<double>(n, n);
  for (auto* v : {&popEmigrants, &popImmigrants, &popHarvest, &popSupplement, &popAbundSt}) *v = Zeros2<uint32_t>(n, s);
  // These two have a second size of 2 whatever s is, so n = 3 gives 3×2.
  popCatStatus = Zeros2<bool>(n, 2);
  popTimeSince = Zeros2<uint32_t>(n, 2);
  popStMat2 = Zeros3<double>(n, s, s);
  popStMat = Zeros3<double>(n, s, s);
  relDispersal = Zeros2<double>(n, s);
}

void to_json(nlohmann::json& j, const TRpcVostrelStateVarsGlobal& g) {
  j = nlohmann::json::object();
  j["nPopulations"] = g.nPopulations;
  j["nStages"] = g.nStages;
  j["nYears"] = g.nYears;
  j["constraintsMat"] = g.constraintsMat;
  j["stageMass"] = g.stageMass;
  j["stageBreed"] = g.stageBreed;
  j["stageRelDisp"] = g.stageRelDisp;
  j["stageDD"] = g.stageDD;
  j["nCatastrophes"] = g.nCatastrophes;
  j["catType"] = g.catType;
  j["catStages"] = g.catStages;
}

void AppendJson(std::string& out, const TRpcVostrelStateVarsPop& p) {
  using json_text::Member;
  // Separators between members are left to json_text::Member. The order of the calls here is the
  // order of the members in the sent text.
  out += '{';
  Member(out, "currentYear", p.currentYear);
  Member(out, "popAbundTot", p.popAbundTot);
  Member(out, "popAbundFem", p.popAbundFem);
  Member(out, "popAbundMale", p.popAbundMale);
  Member(out, "PBM", p.PBM);
  Member(out, "disperserMat", p.disperserMat);
  Member(out, "dispersalMat", p.dispersalMat);
  Member(out, "NDF", p.NDF);
  Member(out, "NDS", p.NDS);
  Member(out, "NDK", p.NDK);
  Member(out, "popEmigrants", p.popEmigrants);
  Member(out, "popImmigrants", p.popImmigrants);
  Member(out, "popCatStatus", p.popCatStatus);
  Member(out, "popTimeSince", p.popTimeSince);
  Member(out, "popCatProb", p.popCatProb);
  Member(out, "popRmax", p.popRmax);
  Member(out, "popHarvest", p.popHarvest);
  Member(out, "popSupplement", p.popSupplement);
  Member(out, "popK2", p.popK2);
  Member(out, "popStMat2", p.popStMat2);
  Member(out, "popAbundSt", p.popAbundSt);
  Member(out, "popStMat", p.popStMat);
  Member(out, "popK", p.popK);
  Member(out, "relDispersal", p.relDispersal);
  out += '}';
}

void to_json(nlohmann::json& j, const TRpcVostrelStateVarsPop& p) {
  std::string text;
  AppendJson(text, p);
  // Parsing the text rather than assigning members one by one keeps this form identical to what
  // AppendJson sends.
  j = nlohmann::json::parse(text);
}

}  // namespace vostrel
