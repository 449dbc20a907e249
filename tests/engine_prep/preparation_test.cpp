// Model preparation: every check with the messages and codes it gives (a table of small
// models, each a valid two-population model with one change), the derived values, and the
// data files the populations name.

#include "engine/preparation/preparation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "engine_prep/prep_test_support.h"
#include "support/test_env.h"
#include "util/errors.h"

namespace vostrel {
namespace {

using Setup = std::function<void(TVostrel&)>;

// Adds a management action that passes every check: times 1 to 10 with period 1, stages 1 to 2,
// populations 1 to 2 and number 5. A case then changes one field to trigger one check. The
// returned reference points into the model's action list.
TPopMan& AddAction(TVostrel& m, PopManageKind kind) {
  TPopMan& a = m.PopManList.Items(m.PopManList.Add());
  a.Manage = kind;
  a.BegTime = 1, a.EndTime = 10, a.Period = 1;
  a.BegStage = 1, a.EndStage = 2;
  a.BegPop = 1, a.EndPop = 2;
  a.Number = 5;
  return a;
}

// One row of the table. setup changes a valid two-population model, messages lists every message
// Convert must give in order, state is the model state expected afterwards, and check makes any
// further assertions on the converted model.
struct ConvertCase {
  const char* name;
  Setup setup;
  std::vector<std::string> messages;  // every message, in order
  StateType state;
  Setup check;
};

TPopulation& Pop(TVostrel& m, int i) { return m.PopList.Items(i); }

// Every case starts from MakeModel(2, 2): two exponential populations sharing the 2 x 2 example
// matrix with lambda 1.2, initial abundance "100", start proportions 1 : 1, default constraints
// and a duration of 50.
const ConvertCase kCases[] = {
    // Dispersal rates and correlations are refused by their cell; the run would otherwise
    // drop the population's dispersal or the whole correlation matrix without a word.
    {"negative dispersal rate", [](TVostrel& m) { m.RMig.Set(2, 1, -0.2f); },
     {"Pop.1: ERROR!!: Negative dispersal rate: the rate from population 1 to population 2 is -0.2"},
     StateType::NoData, [](TVostrel&) {}},
    {"dispersal rate not a number", [](TVostrel& m) { m.RMig.Set(1, 2, std::nanf("")); },
     {"Pop.2: ERROR!!: Total dispersal is more than 100% of a stage abundance: the rate from population 2 to "
      "population 1 is Nan"},
     StateType::NoData, [](TVostrel&) {}},
    {"infinite dispersal rate", [](TVostrel& m) { m.RMig.Set(2, 1, std::numeric_limits<float>::infinity()); },
     {"Pop.1: ERROR!!: Total dispersal is more than 100% of a stage abundance: the rate from population 1 to "
      "population 2 is +Inf"},
     StateType::NoData, [](TVostrel&) {}},
    {"correlation of 2", [](TVostrel& m) { m.Corr.Set(2, 1, 2.0f); },
     {"Error in Correlation Matrix: the correlation of populations 2 and 1 is 2.0; a correlation lies between -1 and 1"},
     StateType::NoData, [](TVostrel&) {}},
    {"correlation below -1", [](TVostrel& m) { m.Corr.Set(2, 1, -1.5f); },
     {"Error in Correlation Matrix: the correlation of populations 2 and 1 is -1.5; a correlation lies between -1 "
      "and 1"},
     StateType::NoData, [](TVostrel&) {}},
    {"full negative correlation and a large rate",
     [](TVostrel& m) {
       // -1 is the lowest correlation still accepted, and 0.9 is the only dispersal rate, so the
       // total stays below 100% and nothing is reported.
       m.Corr.Set(2, 1, -1.0f);
       m.RMig.Set(2, 1, 0.9f);
     },
     {}, StateType::InputD, [](TVostrel&) {}},
    {"a valid model", [](TVostrel&) {}, {}, StateType::InputD,
     [](TVostrel& m) {
       // "100" becomes InitN 100, and the 1 : 1 start proportions split it into 50 per stage.
       // Multiplier1 is 1 / 1.2, the factor that brings the example's lambda of 1.2 to 1.
       // Population 2 has the same settings and the same factor. The changed flags that MakeModel
       // set are cleared.
       EXPECT_EQ(Pop(m, 2).InitN, 100);
       EXPECT_EQ(Pop(m, 2).KCap, 100.0f);  // exponential: K is the initial abundance
       EXPECT_EQ(m.StInit(2, 1), 50.0);
       EXPECT_NEAR(Pop(m, 1).Multiplier1, 1.0 / 1.2, 1e-6);
       EXPECT_EQ(Pop(m, 2).Multiplier1, Pop(m, 1).Multiplier1);
       EXPECT_FALSE(m.MatrixChanged[1]);
       EXPECT_FALSE(m.VitalChange[2]);
       EXPECT_EQ(m.PopIndex, 1);
     }},
    {"risk window as long as the run", [](TVostrel& m) { m.FirstTforRisk = 50; },
     {"Initial timesteps to exclude from risk calculations (50) must be < duration (50); resetting to 49"},
     StateType::InputD, [](TVostrel& m) { EXPECT_EQ(m.FirstTforRisk, 49); }},
    {"stage matrix of zeros",
     [](TVostrel& m) {
       // A zero matrix fails its check. InitN 77 would be recomputed from "100" if populations
       // were processed, so keeping 77 shows they are not processed after the check fails. The
       // message quotes the matrix name "default" and its number.
       m.StMat[1].fill(0.0);
       Pop(m, 1).InitN = 77;
     },
     {"Invalid input: Invalid stage matrix 1 \"default\" (1)"}, StateType::NoData,
     [](TVostrel& m) { EXPECT_EQ(Pop(m, 1).InitN, 77); }},  // no population touched
    {"invalid matrix without a name",
     [](TVostrel& m) {
       // An empty matrix name is shown as "?" in the message.
       m.StMat[1].fill(0.0);
       m.Mult[1].MatName = "";
     },
     {"Invalid input: Invalid stage matrix 1 \"?\" (1)"}, StateType::NoData, [](TVostrel&) {}},
    {"unchanged matrix is not checked again",
     [](TVostrel& m) {
       // With its changed flag cleared, the zero matrix is not checked again, so there is no
       // message and the state stays InputD.
       m.StMat[1].fill(0.0);
       m.MatrixChanged[1] = false;
     },
     {}, StateType::InputD, [](TVostrel&) {}},
    {"two sexes without constraints",
     [](TVostrel& m) {
       // An all-zero constraints matrix counts as having no constraints, which a two-sex model
       // refuses.
       m.SexStructure = SexStructureType::TwoSexes;
       m.ConstraintsMatrix.Fill(0.0);
     },
     {"If both sexes are modeled, constraints must be used."}, StateType::NoData, [](TVostrel&) {}},
    {"fecundity-weighted basis with constraints ignored",
     [](TVostrel& m) {
       // Override makes the constraints ignored. Population 2 gets ceiling density dependence so
       // that the fecundity-weighted basis is used, and that basis needs the constraints.
       Pop(m, 2).DensDep = DDType::Ceiling;
       m.DDBasis = DDBasisType::FecWeighted;
       m.Override = true;
     },
     {"If density dependence is based on fecundity-weighted abundances, constraints must be used."},
     StateType::NoData, [](TVostrel&) {}},
    {"selected stages without a basis stage",
     [](TVostrel& m) {
       // With the selected-stages basis and no stage marked as a basis, nothing would be counted
       // for density dependence.
       Pop(m, 2).DensDep = DDType::Ceiling;
       m.DDBasis = DDBasisType::SelectedStages;
       m.StProp[1].BasisForDD = m.StProp[2].BasisForDD = false;
     },
     {"\"DD basis\" must be \"Yes\" for at least one stage"}, StateType::NoData, [](TVostrel&) {}},
    {"no populations", [](TVostrel& m) { m.Pops = 0; }, {"Invalid population data"}, StateType::NoData,
     [](TVostrel& m) { EXPECT_EQ(m.Pops, 0); }},
    {"more populations than the capacity", [](TVostrel& m) { m.Pops = 9; }, {"Invalid population data"},
     StateType::NoData, [](TVostrel& m) { EXPECT_EQ(m.Pops, 0); }},
    {"scramble with Rmax below 1",
     [](TVostrel& m) {
       // Scramble (logistic) density dependence needs Rmax of at least 1. The message quotes the
       // text as it was entered.
       Pop(m, 1).DensDep = DDType::Logistic;
       Pop(m, 1).MaxR = "0.9";
     },
     {"Invalid input: Rmax (1): Rmax of population 1 (Pop 1) is \"0.9\", below 1, the least it may be"},
     StateType::NoData, [](TVostrel&) {}},
    {"scramble with Rmax not a number",
     [](TVostrel& m) {
       // Rmax text that does not parse gives its own message for population 2.
       Pop(m, 2).DensDep = DDType::Logistic;
       Pop(m, 2).MaxR = "fast";
     },
     {"Invalid input: Rmax (2): Rmax of population 2 (Pop 2) is \"fast\", not a number"}, StateType::NoData,
     [](TVostrel&) {}},
    {"contest with Rmax beyond every count",
     [](TVostrel& m) {
       // 3e9 is above the largest 32-bit signed value, 2147483647, which the message names as the
       // limit.
       Pop(m, 2).DensDep = DDType::Bevholt;
       Pop(m, 2).MaxR = "3e9";
     },
     {"Invalid input: Rmax (2): Rmax of population 2 (Pop 2) is \"3e9\", above the largest value 2147483647"},
     StateType::NoData, [](TVostrel&) {}},
    {"exponential with Rmax below 1", [](TVostrel& m) { Pop(m, 1).MaxR = "0.9"; }, {}, StateType::InputD,
     [](TVostrel&) {}},
    {"initial abundance not a number", [](TVostrel& m) { Pop(m, 2).InitAbund = "abc"; },
     {"Invalid input: Initial abundance (2)"}, StateType::NoData, [](TVostrel&) {}},
    {"negative K",
     [](TVostrel& m) {
       // The message prints K in exponent form. KCap is left at 0 instead of holding a negative
       // value.
       Pop(m, 1).DensDep = DDType::Logistic;
       Pop(m, 1).K = "-5";
     },
     {"Invalid input: K=-5.0E+0000 (1)"}, StateType::NoData, [](TVostrel& m) { EXPECT_EQ(Pop(m, 1).KCap, 0.0f); }},
    {"st.dev. of K not a number",
     [](TVostrel& m) {
       // The St.Dev of K text is parsed for a population with ceiling density dependence, so text
       // that is not a number is reported.
       Pop(m, 1).DensDep = DDType::Ceiling;
       Pop(m, 1).KSDStr = "x";
     },
     {"Invalid input: St.Dev of K (1)"}, StateType::NoData, [](TVostrel&) {}},
    {"trend in K too large",
     [](TVostrel& m) {
       // The trend is reported and clamped to 2147483648, which is 2^31 as a float. The negative
       // case below clamps to -2^31.
       Pop(m, 1).DensDep = DDType::Ceiling;
       Pop(m, 1).KChangeSt = "1e10";
     },
     {"Invalid input: Temporal trend in K (too large) (1)"}, StateType::NoData,
     [](TVostrel& m) { EXPECT_EQ(Pop(m, 1).KChange, 2147483648.0f); }},
    {"trend in K too negative",
     [](TVostrel& m) {
       Pop(m, 1).DensDep = DDType::Ceiling;
       Pop(m, 1).KChangeSt = "-1e10";
     },
     {"Invalid input: Temporal trend in K (large negative) (1)"}, StateType::NoData,
     [](TVostrel& m) { EXPECT_EQ(Pop(m, 1).KChange, -2147483648.0f); }},
    {"missing carrying-capacity file named twice",
     [](TVostrel& m) {
       // Both populations name the same missing file, and it is reported only once, with (0)
       // instead of a population number. No file number is stored for either population.
       for (int i = 1; i <= 2; ++i) {
         Pop(m, i).DensDep = DDType::Ceiling;
         Pop(m, i).KChangeSt = "none.kch";
       }
     },
     {"Invalid input: Cannot find file none.kch for Temp. trend in K (0)"}, StateType::NoData,
     [](TVostrel& m) { EXPECT_EQ(Pop(m, 2).KCapFileNo, 0u); }},
    {"negative relative fecundity", [](TVostrel& m) { Pop(m, 1).RelFecStr = "-1"; },
     {"Invalid input: Relative fecundity < 0 (1)"}, StateType::NoData,
     [](TVostrel& m) { EXPECT_EQ(Pop(m, 1).RelFec, 0.0f); }},
    {"relative survival too large", [](TVostrel& m) { Pop(m, 2).RelSurStr = "1e10"; },
     {"Invalid input: Relative survival too large (2)"}, StateType::NoData,
     [](TVostrel& m) { EXPECT_EQ(Pop(m, 2).RelSur, 2147483648.0f); }},
    {"empty relative fecundity", [](TVostrel& m) { Pop(m, 1).RelFecStr = ""; }, {}, StateType::InputD,
     [](TVostrel& m) {
       // An empty relative fecundity is filled in with "1", and the value becomes 1, without a
       // message.
       EXPECT_EQ(Pop(m, 1).RelFecStr, "1");
       EXPECT_EQ(Pop(m, 1).RelFec, 1.0f);
     }},
    {"relative variabilities out of range",
     [](TVostrel& m) {
       // Both fields of one population are checked: the fecundity message comes first, then the
       // survival message.
       Pop(m, 1).RelVarFecStr = "-0.5";
       Pop(m, 1).RelVarSurStr = "3e9";
     },
     {"Invalid input: Relative fecundity variability < 0 (1)",
      "Invalid input: Relative survival variability too large (1)"},
     StateType::NoData, [](TVostrel&) {}},
    {"Allee parameter 0",
     [](TVostrel& m) {
       // Exponential-with-Allee density dependence needs an Allee parameter above 0, so 0 is
       // refused.
       Pop(m, 1).DensDep = DDType::ExAllee;
       Pop(m, 1).Allee = "0";
     },
     {"Invalid input: Allee must be > 0 (1)"}, StateType::NoData, [](TVostrel&) {}},
    {"dispersal texts not numbers",
     [](TVostrel& m) {
       // Each dispersal text that is not a number gives its own message, in this order.
       Pop(m, 1).DD_Migr = "x";
       Pop(m, 1).TargetPopKStr = "y";
     },
     {"Invalid input: Dens-dep Dispersal (1)", "Invalid input: Target population carrying capacity threshold (1)"},
     StateType::NoData, [](TVostrel&) {}},
    {"catastrophe without a multiplier",
     [](TVostrel& m) {
       // A catastrophe probability of 0.1 makes the catastrophe active, so population 2 must give
       // an effect multiplier.
       m.Cat1().SetProbStr("0.1");
       Pop(m, 2).Cat1().SetMultiplierStr("");
     },
     {"Invalid input: Catastrophe 1 effect (2)"}, StateType::NoData, [](TVostrel&) {}},
    {"repairs without report",
     [](TVostrel& m) {
       // Matrix 0, matrix -1 and standard-deviation matrix 3 are all set to 1 without any message,
       // and the model stays usable.
       Pop(m, 1).Matrix = 0;
       Pop(m, 1).SDMatrix = 3;
       Pop(m, 2).Matrix = -1;
     },
     {}, StateType::InputD,
     [](TVostrel& m) {
       EXPECT_EQ(Pop(m, 1).Matrix, 1);
       EXPECT_EQ(Pop(m, 1).SDMatrix, 1);
       EXPECT_EQ(Pop(m, 2).Matrix, 1);
     }},
    {"no initial distribution",
     [](TVostrel& m) {
       // With every start proportion at 0, each population's 90 is split equally, 45 per stage.
       // The warning is given once, not once per population.
       for (std::size_t i = 1; i <= 2; ++i) m.StInit(i, 1) = m.StInit(i, 2) = 0.0;
       Pop(m, 1).InitAbund = Pop(m, 2).InitAbund = "90";
     },
     {"Warning: Equal distribution of initial abundance to stages is assumed.  Please change in Initial abundances "
      "dialog."},
     StateType::InputD, [](TVostrel& m) { EXPECT_EQ(m.StInit(2, 2), 45.0); }},
    {"initial proportions",
     [](TVostrel& m) {
       // Proportions 1 : 3 of 60 give 60 x 1/4 = 15 and 60 x 3/4 = 45.
       m.StInit(1, 1) = 1.0, m.StInit(1, 2) = 3.0;
       Pop(m, 1).InitAbund = "60";
     },
     {}, StateType::InputD,
     [](TVostrel& m) {
       EXPECT_EQ(m.StInit(1, 1), 15.0);
       EXPECT_EQ(m.StInit(1, 2), 45.0);
     }},
    {"stable distribution marker",
     [](TVostrel& m) {
       // Negative start values mark population 2 for the stable distribution. The example matrix's
       // 0.5 : 0.5 applied to 1000 gives 500 in each stage.
       m.StInit(2, 1) = -1.0, m.StInit(2, 2) = -3.0;
       Pop(m, 2).InitAbund = "1000";
     },
     {}, StateType::InputD,
     [](TVostrel& m) {
       EXPECT_EQ(m.StInit(2, 1), 500.0);
       EXPECT_EQ(m.StInit(2, 2), 500.0);
       EXPECT_EQ(m.StInit(1, 1), 50.0);  // population 1 keeps its own
       EXPECT_EQ(Pop(m, 1).InitN, 100);
     }},
    {"translocation within one population",
     [](TVostrel& m) {
       // The (1) in the message is the action number, not a population. A refused action leaves
       // management unused.
       TPopMan& a = AddAction(m, PopManageKind::Transl);
       a.BegPop = a.EndPop = 2;
     },
     {"Invalid input: For Translocation, \"from\" and \"to\" must be different populations. (1)"},
     StateType::NoData, [](TVostrel& m) { EXPECT_FALSE(m.PopManUsed); }},
    {"harvest and introduction conditions",
     [](TVostrel& m) {
       // The harvest is action 1 and the introduction is action 2. The introduction breaks two
       // rules, its condition and its proportional amount, so it gives two messages.
       AddAction(m, PopManageKind::Harvest).Condition = PopManCondKind::IfNless;
       TPopMan& a = AddAction(m, PopManageKind::Introd);
       a.Condition = PopManCondKind::IfNmore;
       a.Amount = PopManAmountKind::ManProp;
       a.Prop = 0.5f;
     },
     {"Invalid input: Condition for harvest cannot be \"If N <\" (1)",
      "Invalid input: Condition for introduction cannot be \"If N >\" (2)",
      "Invalid input: Introduction cannot be proportional; use \"Number\" instead. (2)"},
     StateType::NoData, [](TVostrel&) {}},
    {"invalid action inputs",
     [](TVostrel& m) {
       // BegTime 60 is past the duration of 50 and after EndTime 10, and BegStage 0 is out of
       // range. These are three invalid inputs, summed into one message. The action is switched
       // off, but the model stays InputD.
       TPopMan& a = AddAction(m, PopManageKind::Harvest);
       a.BegTime = 60;  // beyond the duration, and after EndTime
       a.BegStage = 0;
     },
     {"Some population management actions are ignored because of 3 invalid inputs"}, StateType::InputD,
     [](TVostrel& m) {
       EXPECT_FALSE(m.PopManList.Items(1).Active);
       EXPECT_FALSE(m.PopManUsed);
     }},
    {"valid actions",
     [](TVostrel& m) {
       // CondQuant2 of 1.5 is cut to 1.0 with a message. EndStage 5 and EndPop 8 are cut silently
       // to the model's 2 stages and 2 populations. For a harvest only the upper threshold, 7, is
       // kept.
       TPopMan& a = AddAction(m, PopManageKind::Harvest);
       a.Condition = PopManCondKind::LinFunc;
       a.Amount = PopManAmountKind::ManProp;
       a.Prop = 0.1f;
       a.CondQuant2 = 1.5;
       a.CondFuncN1 = 10, a.CondFuncN2 = 20;
       a.CondAbundL = a.CondAbundH = 7;
       a.EndStage = 5;
       a.EndPop = 8;
     },
     {"Proportion in linear function condition cannot exceed 1.0"}, StateType::InputD,
     [](TVostrel& m) {
       const TPopMan& a = m.PopManList.Items(1);
       EXPECT_TRUE(a.Active);
       EXPECT_EQ(a.CondQuant2, 1.0);
       EXPECT_EQ(a.CalcCondAbundL, 0);  // a harvest has no lower threshold
       EXPECT_EQ(a.CalcCondAbundH, 7);
       EXPECT_EQ(a.EndStage, 2);
       EXPECT_EQ(a.EndPop, 2);
       EXPECT_TRUE(m.PopManUsed);
     }},
    {"managed populations with one name",
     [](TVostrel& m) {
       // Population names must be unique once an action refers to populations. The (1) refers to
       // the first of the two populations with the same name.
       AddAction(m, PopManageKind::Harvest);
       Pop(m, 1).Name = Pop(m, 2).Name = "A";
     },
     {"Invalid input: Please supply a unique name for population (1)"}, StateType::NoData, [](TVostrel&) {}},
    {"stages with one name", [](TVostrel& m) { m.StProp[1].StName = m.StProp[2].StName = "Adult"; },
     {"Invalid input: Please supply a unique name for stage (1)"}, StateType::NoData, [](TVostrel&) {}},
    {"stage texts that are not numbers",
     [](TVostrel& m) {
       // Stage texts that are not numbers, and the negative weight, go back to 1, and their texts
       // are rewritten to "1". The valid 0.25 is kept. An empty stage name becomes "Stage 1". No
       // message is given.
       m.StProp[1].StMigStr = "abc";
       m.StProp[2].WeightStr = "-2";
       m.StProp[2].StMigStr = "0.25";
       m.StProp[1].StName = "";
     },
     {}, StateType::InputD,
     [](TVostrel& m) {
       EXPECT_EQ(m.StMig(1, 1), 1.0f);
       EXPECT_EQ(m.StProp[1].StMigStr.str(), "1");
       EXPECT_EQ(m.StMig(1, 2), 0.25f);
       EXPECT_EQ(m.StWeight[2], 1.0f);
       EXPECT_EQ(m.StProp[2].WeightStr.str(), "1");
       EXPECT_EQ(m.StProp[1].StName.str(), "Stage 1");
     }},
};

// Every case gets a fresh model. The message capture starts after setup, so it records only what
// Convert reports. SCOPED_TRACE names the case when an expectation fails.
TEST(ConvertTest, ChecksAndRepairs) {
  for (const ConvertCase& c : kCases) {
    SCOPED_TRACE(c.name);
    auto model = test::MakeModel(2, 2);
    TVostrel& m = *model;
    c.setup(m);
    test::Messages messages;
    Convert(m, m.Filename());
    EXPECT_EQ(messages.all, c.messages);
    EXPECT_EQ(m.State, c.state);
    c.check(m);
  }
}

// The "Invalid population data" message is shown as an error box and is not recorded as a run
// error.
TEST(ConvertTest, InvalidPopulationDataIsAnErrorBox) {
  auto model = test::MakeModel(2, 2);
  model->Pops = 0;
  test::Messages messages;
  Convert(*model, model->Filename());
  ASSERT_EQ(messages.kinds.size(), 1u);
  EXPECT_EQ(messages.kinds[0], MessageKind::Error);
  EXPECT_TRUE(messages.runErrors.empty());
}

// Convert on a valid model keeps a SimResult state instead of lowering it to InputD.
TEST(ConvertTest, ResultsStayUnlessAFatalProblem) {
  auto model = test::MakeModel(2, 2);
  model->State = StateType::SimResult;
  Convert(*model, model->Filename());
  EXPECT_EQ(model->State, StateType::SimResult);
}

// Stages 1 and 3 share a name. Only one message is given, naming the first of the two stages.
TEST(ConvertTest, DuplicateStageNameReportedOnceForTheFirst) {
  auto model = test::MakeModel(3, 1);
  TVostrel& m = *model;
  test::SetMatrix(m.StMat[1], {{0, 1, 2}, {0.5, 0, 0}, {0, 0.5, 0.5}});
  m.StProp[1].StName = m.StProp[3].StName = "Adult";
  test::Messages messages;
  Convert(m, m.Filename());
  EXPECT_EQ(messages.all, std::vector<std::string>{"Invalid input: Please supply a unique name for stage (1)"});
}

// Three stages with every proportion at 0: 90 splits into 30 per stage, and the warning is given
// once for both populations.
TEST(ConvertTest, WarningAboutEqualDistributionOnlyOnce) {
  auto model = test::MakeModel(3, 2);
  TVostrel& m = *model;
  test::SetMatrix(m.StMat[1], {{0, 1, 2}, {0.5, 0, 0}, {0, 0.5, 0.5}});
  for (std::size_t i = 1; i <= 2; ++i)
    for (std::size_t s = 1; s <= 3; ++s) m.StInit(i, s) = 0.0;
  m.PopList.Items(1).InitAbund = m.PopList.Items(2).InitAbund = "90";
  test::Messages messages;
  Convert(m, m.Filename());
  EXPECT_EQ(messages.all.size(), 1u);
  for (std::size_t s = 1; s <= 3; ++s) EXPECT_EQ(m.StInit(2, s), 30.0);
}

// Data files named by the populations, in the folder of the model file.
class ConvertFilesTest : public ::testing::Test {
 protected:
  // The model file lives in the temporary folder, so the relative file names the populations give
  // are found there. The model has 3 populations.
  void SetUp() override { model = test::MakeModel(2, 3, dir.path()); }
  void Write(const std::string& name, const std::string& text) { test::WriteFileBytes(dir.file(name), text); }
  // Visits populations 1 to Pops of the model.
  void ForAll(const std::function<void(TPopulation&)>& f) {
    for (int i = 1; i <= model->Pops; ++i) f(model->PopList.Items(i));
  }
  void Run() { Convert(*model, model->Filename()); }

  // The members are built before SetUp runs, so the capture already covers everything each Run
  // reports.
  test::TempDir dir;
  std::unique_ptr<TVostrel> model;
  test::Messages messages;
};

// Populations 1 and 2 share one loaded copy of the file, and the first value, 0.8, becomes RelFec.
// Population 3 uses logistic density dependence, which ignores the file, so it keeps RelFec 1 and
// file number 0. A second Run reads the file again without adding a second copy.
TEST_F(ConvertFilesTest, RelativeFecundityFileReadOnceAndShared) {
  Write("fec.fch", "0.8 0.9\n0.7 0.6\n");
  ForAll([](TPopulation& p) { p.RelFecStr = "fec.fch"; });
  model->PopList.Items(3).DensDep = DDType::Logistic;  // ignores the file
  model->PopList.Items(3).MaxR = "1.1";
  Run();
  EXPECT_TRUE(messages.all.empty());
  EXPECT_EQ(model->RelFecData.Count(), 1u);
  EXPECT_EQ(model->PopList.Items(2).RelFFileNo, model->PopList.Items(1).RelFFileNo);
  EXPECT_EQ(model->PopList.Items(1).RelFec, 0.8f);
  EXPECT_EQ(model->PopList.Items(3).RelFec, 1.0f);
  EXPECT_EQ(model->PopList.Items(3).RelFFileNo, 0u);
  EXPECT_EQ(model->PopList.Items(1).RelFecStr, "fec.fch");  // names keep their case
  // Read again on the next call, not added twice.
  Run();
  EXPECT_EQ(model->RelFecData.Count(), 1u);
}

// A missing relative survival file makes Convert throw instead of giving a message, unlike a
// missing carrying-capacity file.
TEST_F(ConvertFilesTest, MissingRelativeSurvivalFileLeavesConvert) {
  model->PopList.Items(2).RelSurStr = "none.sch";
  EXPECT_THROW(Run(), Exception);
}

// The negative value from the file is corrected, and the message names the file and the
// population.
TEST_F(ConvertFilesTest, CorrectedRelativeFecundityIsReported) {
  Write("fec.fch", "-0.5\n");
  model->PopList.Items(1).RelFecStr = "fec.fch";
  Run();
  EXPECT_EQ(messages.all, std::vector<std::string>{"Invalid input: Relative fecundity from fec.fch (1)"});
}

// One loaded file and one maximum entry serve all three populations. The first row, 300, becomes
// both KCap and the K text, and the trend value is set to 0.
TEST_F(ConvertFilesTest, CarryingCapacityFileSetsK) {
  Write("k.kch", "300\n400\n");
  ForAll([](TPopulation& p) {
    p.DensDep = DDType::Ceiling;
    p.KChangeSt = "k.kch";
  });
  Run();
  EXPECT_TRUE(messages.all.empty());
  EXPECT_EQ(model->KCapData.Count(), 1u);
  EXPECT_EQ(model->KCapMax.Count(), 1u);
  for (int i = 1; i <= 3; ++i) {
    const TPopulation& p = model->PopList.Items(i);
    EXPECT_EQ(p.KCapFileNo, 1u);
    EXPECT_EQ(p.KCap, 300.0f);
    EXPECT_EQ(p.K, "300");
    EXPECT_EQ(p.KChange, 0.0f);
  }
}

// Three unreadable files give one detailed message, with the full path of the first, and a count
// of the other two. No file data is kept, and the state becomes NoData.
TEST_F(ConvertFilesTest, FailingCarryingCapacityFilesReportedOnce) {
  for (int i = 1; i <= 3; ++i) {
    const std::string name = "k" + std::to_string(i) + ".kch";
    Write(name, "abc\n");
    model->PopList.Items(i).DensDep = DDType::Ceiling;
    model->PopList.Items(i).KChangeSt = name;
  }
  Run();
  ASSERT_EQ(messages.all.size(), 2u);
  EXPECT_EQ(messages.all[0], "Invalid input: Cannot read data at row 1, column 1 in file " + dir.file("k1.kch"));
  EXPECT_EQ(messages.all[1], "Invalid input: An additional 2 input errors were detected and suppressed.");
  EXPECT_EQ(model->State, StateType::NoData);
  EXPECT_EQ(model->KCapData.Count(), 0u);
  EXPECT_EQ(model->PopList.Items(3).KCapFileNo, 0u);
}

TEST_F(ConvertFilesTest, CorrectedCarryingCapacityIsReportedForItsFileOnly) {
  Write("bad.kch", "-300\n");
  Write("good.kch", "300\n");
  Write("sur.sch", "-1\n");  // a correction in another file must not be blamed on good.kch
  ForAll([](TPopulation& p) { p.DensDep = DDType::Ceiling; });
  model->PopList.Items(1).KChangeSt = "bad.kch";
  model->PopList.Items(1).RelSurStr = "sur.sch";
  model->PopList.Items(2).KChangeSt = "good.kch";
  Run();
  EXPECT_EQ(messages.all, (std::vector<std::string>{"Invalid input: Carrying capacity read from bad.kch (0)",
                                                    "Invalid input: Relative survival from sur.sch (1)"}));
}

// A variability file that exists is loaded and gives 0.5. A missing one is dropped without a
// message, leaving file number 0. On the next Run, a number put in place of the file name removes
// the file link and is used as the value.
TEST_F(ConvertFilesTest, VariabilityFileFoundOrSilentlyDropped) {
  Write("v.vch", "0.5\n");
  model->PopList.Items(1).RelVarFecStr = "v.vch";
  model->PopList.Items(2).RelVarSurStr = "none.vch";
  Run();
  EXPECT_TRUE(messages.all.empty());
  const TPopulation& p1 = model->PopList.Items(1);
  EXPECT_NE(p1.RelFVarFileNo, 0u);
  EXPECT_EQ(p1.RelVarFec, 0.5f);
  EXPECT_EQ(model->PopList.Items(2).RelSVarFileNo, 0u);
  // A number in place of the file name drops the file.
  model->PopList.Items(1).RelVarFecStr = "0.2";
  Run();
  EXPECT_EQ(p1.RelFVarFileNo, 0u);
  EXPECT_EQ(p1.RelVarFec, 0.2f);
}

// The caches are cleared so that this Run loads the probability and dispersal files, each into one
// stored entry.
TEST_F(ConvertFilesTest, CatastropheAndDispersalFilesAreLoaded) {
  Write("p.prb", "0.1\n");
  Write("d.dch", "0.3\n");
  model->PopList.Items(1).Cat1().SetProbStr("p.prb");
  model->PopList.Items(2).SetRelDispStr("d.dch");
  model->ClearCatastropheCache();
  model->ClearDispersalCache();
  Run();
  EXPECT_EQ(model->ProbabilityData.Count(), 1u);
  EXPECT_NE(model->PopList.Items(1).Cat1().ProbabilityFileNo(), 0u);
  EXPECT_EQ(model->DispersalData.Count(), 1u);
  EXPECT_NE(model->PopList.Items(2).DispersalFileNo(), 0u);
}

}  // namespace
}  // namespace vostrel
