// Management actions: defaults, when they are ignored, their texts and the list.

#include "model/pop_man.h"

#include <gtest/gtest.h>

#include "model/model_test_support.h"
#include "model/vostrel.h"
#include "util/errors.h"

namespace vostrel {
namespace {

using test::MessageCaptureBoxes;
using test::SmallCapacity;

// Three named populations and three named stages, so the texts below can show population and stage
// names.
class PopManTest : public ::testing::Test {
 protected:
  // Items grows the list on read, so naming items 1 to 3 creates them.
  PopManTest() {
    model.Pops = 3;
    model.PopList.Items(1).Name = "North";
    model.PopList.Items(2).Name = "Middle";
    model.PopList.Items(3).Name = "South";
    model.SetStages(3);
    model.StProp[1].StName = "juvenile";
    model.StProp[2].StName = "subadult";
    model.StProp[3].StName = "adult";
  }

  // Only the kind and the population range are set; every other field keeps the TPopMan default.
  TPopMan Action(PopManageKind kind, int begPop, int endPop) const {
    TPopMan a;
    a.Manage = kind;
    a.BegPop = begPop;
    a.EndPop = endPop;
    return a;
  }

  TVostrel model{SmallCapacity()};
};

TEST_F(PopManTest, DefaultsAndInitialize) {
  TPopMan a;
  EXPECT_TRUE(a.Active);
  EXPECT_EQ(a.Manage, PopManageKind::Harvest);
  EXPECT_EQ(a.Period, 0);
  EXPECT_EQ(a.StageAbund, TStageAbund::saEachStage);
  a.Manage = PopManageKind::Transl;
  a.Number = 5;
  a.Period = 2;
  a.FromAllStages = true;
  a.CondQuant2 = 3.0;
  a.PopAbund = TPopAbund::AllPops;
  // The fields set above cover both kinds: those Initialize resets and those it keeps.
  a.Initialize();
  EXPECT_EQ(a.Manage, PopManageKind::Harvest);
  EXPECT_EQ(a.Number, 0);
  EXPECT_EQ(a.Period, 0);
  EXPECT_FALSE(a.FromAllStages);
  // The linear-function settings and the abundance kinds stay.
  EXPECT_EQ(a.CondQuant2, 3.0);
  EXPECT_EQ(a.PopAbund, TPopAbund::AllPops);

  TPopMan b;
  EXPECT_TRUE(a.Different(b));
  // AssignFrom must copy every field Different compares, including the ones Initialize kept.
  b.AssignFrom(a);
  EXPECT_FALSE(a.Different(b));
}

TEST_F(PopManTest, Ignored) {
  // The baseline action that must not be ignored: populations 1 to 2, stages 1 to 2, time steps 1
  // to 10 within a duration of 10, and period 1.
  TPopMan valid = Action(PopManageKind::Harvest, 1, 2);
  valid.BegStage = 1;
  valid.EndStage = 2;
  valid.BegTime = 1;
  valid.EndTime = 10;
  valid.Period = 1;
  EXPECT_FALSE(valid.Ignored(10));

  struct Case {
    const char* what;
    void (*change)(TPopMan&);
  };
  const Case cases[] = {
      {"inactive", [](TPopMan& a) { a.Active = false; }},
      {"stages reversed", [](TPopMan& a) { a.EndStage = 0; }},
      {"populations reversed", [](TPopMan& a) { a.BegPop = 3; }},
      {"translocation within one population",
       [](TPopMan& a) {
         a.Manage = PopManageKind::Transl;
         a.EndPop = 1;
       }},
      {"times reversed", [](TPopMan& a) { a.BegTime = 11; }},
      {"beyond the duration", [](TPopMan& a) { a.EndTime = 11; }},
      {"period 0", [](TPopMan& a) { a.Period = 0; }},
  };
  // Each case changes one field of the baseline, so exactly one rule makes the action ignored. For
  // example, EndTime 11 is past the duration 10 passed to Ignored.
  for (const Case& c : cases) {
    TPopMan a = valid;
    c.change(a);
    EXPECT_TRUE(a.Ignored(10)) << c.what;
  }
  // Translocations go from BegPop to EndPop in either direction.
  TPopMan back = valid;
  back.Manage = PopManageKind::Transl;
  back.BegPop = 3;
  back.EndPop = 1;
  // Population 3 to population 1 is ignored for a harvest but accepted for a translocation.
  EXPECT_FALSE(back.Ignored(10));
}

TEST_F(PopManTest, CaptionMarksInactiveActions) {
  TPopMan a = Action(PopManageKind::Introd, 1, 1);
  EXPECT_EQ(a.Caption(), "Introduce");
  a.Active = false;
  // Making the action inactive only appends " (ignored)"; the kind name stays the same.
  EXPECT_EQ(a.Caption(), "Introduce (ignored)");
  EXPECT_EQ(Action(PopManageKind::Transl, 1, 2).Caption(), "Translocate");
}

TEST_F(PopManTest, PopulationsStr) {
  struct Case {
    PopManageKind kind;
    int beg, end;
    const char* text;
  };
  // Harvests and introductions over the full range 1..3 read "all populations", while a
  // translocation names its source and target. A single population is named, and 0..0 gives the
  // placeholder text.
  for (const Case& c : {Case{PopManageKind::Harvest, 1, 3, "all populations"},
                        Case{PopManageKind::Introd, 1, 3, "all populations"},
                        Case{PopManageKind::Transl, 1, 3, "North to South"},
                        Case{PopManageKind::Harvest, 2, 2, "Middle"},
                        Case{PopManageKind::Harvest, 0, 0, "<no populations specified>"},
                        Case{PopManageKind::Harvest, 1, 2, "North to Middle"}}) {
    EXPECT_EQ(Action(c.kind, c.beg, c.end).PopulationsStr(model.PopList), c.text);
  }
  // A population beyond the list is named without being created.
  EXPECT_EQ(Action(PopManageKind::Harvest, 2, 5).PopulationsStr(model.PopList), "Middle to Pop 5");
  EXPECT_EQ(model.PopList.Count(), 3);
}

TEST_F(PopManTest, QuantityAndStagesTexts) {
  TPopMan a = Action(PopManageKind::Harvest, 1, 1);
  // 0.25 prints as 25%, 1.0 as "all individuals", and 0.125 keeps its fraction as 12.5%.
  a.Amount = PopManAmountKind::ManProp;
  a.Prop = 0.25f;
  EXPECT_EQ(a.QuantityStr(), "25% of the individuals");
  a.Prop = 1.0f;
  EXPECT_EQ(a.QuantityStr(), "all individuals");
  a.Prop = 0.125f;
  EXPECT_EQ(a.QuantityStr(), "12.5% of the individuals");
  a.Amount = PopManAmountKind::ManNumb;
  a.Number = 40;
  EXPECT_EQ(a.QuantityStr(), "40 individuals");

  struct Case {
    int beg, end;
    bool fromAll;
    const char* stages;
  };
  // The full stage range without FromAllStages reads "each stage", and a single stage is named.
  // FromAllStages gives "stages X through Y", and a partial range without it gives "each stage X
  // through Y".
  for (const Case& c : {Case{1, 3, false, "each stage"}, Case{2, 2, false, "stage subadult"},
                        Case{1, 3, true, "stages juvenile through adult"},
                        Case{2, 3, false, "each stage subadult through adult"}}) {
    a.BegStage = c.beg;
    a.EndStage = c.end;
    a.FromAllStages = c.fromAll;
    EXPECT_EQ(a.StagesStr(model.Stages(), model.StProp), c.stages);
  }
  a.FromAllStages = true;
  // Stages 2 to 3 are left from the last loop case; for a harvest FromAllStages turns the number
  // into a total across those stages.
  EXPECT_EQ(a.QuantityStagesStr(model.Stages(), model.StProp), "total of 40 individuals from stages subadult through adult");
  a.Manage = PopManageKind::Introd;
  a.FromAllStages = false;
  // For an introduction without FromAllStages, the number applies in each stage.
  EXPECT_EQ(a.QuantityStagesStr(model.Stages(), model.StProp), "40 individuals in each stage subadult through adult");
}

TEST_F(PopManTest, TimeStepStr) {
  struct Case {
    int beg, end, period;
    const char* text;
  };
  // With a duration of 50, steps 1 (or 0) to 50 at period 1 read "at each time step". A range
  // ending at 40 gives a from-to text, and period 5 adds "every 5 time steps".
  for (const Case& c : {Case{1, 50, 1, "at each time step"}, Case{0, 50, 1, "at each time step"},
                        Case{7, 7, 1, "at time step 7"}, Case{2, 50, 1, "from time step 2 to 50"},
                        Case{1, 50, 5, "from time step 1 to 50, every 5 time steps"},
                        Case{1, 40, 1, "from time step 1 to 40"}}) {
    TPopMan a;
    a.BegTime = c.beg;
    a.EndTime = c.end;
    a.Period = c.period;
    EXPECT_EQ(a.TimeStepStr(50), c.text);
  }
}

TEST_F(PopManTest, ConditionalsStr) {
  const std::string each = "<br>abundance is the number of individuals in each stage";
  struct Case {
    PopManageKind kind;
    PopManCondKind condition;
    std::string text;
  };
  // A harvest reports only the upper bound (90) and an introduction only the lower (10); a
  // condition that does not apply to the kind gives an empty text. A translocation with both
  // bounds puts the lower one in the target (EndPop 3, South) and the upper one in the source
  // (BegPop 1, North).
  const Case cases[] = {
      {PopManageKind::Harvest, PopManCondKind::NoCond, ""},
      {PopManageKind::Harvest, PopManCondKind::IfNless, ""},
      {PopManageKind::Harvest, PopManCondKind::IfNmore, "if stage abundance > 90" + each + " of each population"},
      {PopManageKind::Harvest, PopManCondKind::IfNboth, "if stage abundance > 90" + each + " of each population"},
      {PopManageKind::Introd, PopManCondKind::IfNless, "if stage abundance < 10" + each + " of each population"},
      {PopManageKind::Introd, PopManCondKind::IfNboth, "if stage abundance < 10" + each + " of each population"},
      {PopManageKind::Introd, PopManCondKind::IfNmore, ""},
      {PopManageKind::Transl, PopManCondKind::IfNboth,
       "if stage abundance < 10 in the target population (South) and stage abundance > 90 in the source "
       "population (North)" + each},
      {PopManageKind::Transl, PopManCondKind::IfNmore,
       "if stage abundance > 90 in the source population (North)" + each},
  };
  for (const Case& c : cases) {
    TPopMan a = Action(c.kind, 1, 3);
    a.Condition = c.condition;
    a.CondAbundL = 10;
    a.CondAbundH = 90;
    EXPECT_EQ(a.ConditionalsStr(model.PopList), c.text) << int(c.kind) << " " << int(c.condition);
  }

  TPopMan lin = Action(PopManageKind::Harvest, 1, 3);
  lin.Condition = PopManCondKind::LinFunc;
  lin.Amount = PopManAmountKind::ManProp;
  lin.Prop = 0.5f;
  lin.CondQuant2 = 0.25;
  lin.CondFuncN1 = 100;
  lin.CondFuncN2 = 1000;
  lin.StageAbund = TStageAbund::saAllStages;
  lin.PopAbund = TPopAbund::AllPops;
  // For a proportion, both quantities print with four decimals, while the abundances N1 and N2
  // print as whole numbers.
  EXPECT_EQ(lin.ConditionalsStr(model.PopList),
            "linearly change quantity from 0.5000 to 0.2500 as abundance increases from 100 to 1000"
            "<br>abundance is the number of individuals in all stages of all populations (the rerazorulation)");
  lin.Amount = PopManAmountKind::ManNumb;
  lin.Number = 20;
  lin.CondQuant2 = 2.5;  // rounds half to even
  lin.StageAbund = TStageAbund::saSelectStage;
  lin.PopAbund = TPopAbund::SelectPop;
  // With a number amount, both quantities print as whole numbers: Number 20 shows as 20.
  EXPECT_EQ(lin.ConditionalsStr(model.PopList),
            "linearly change quantity from 20 to 2 as abundance increases from 100 to 1000"
            "<br>abundance is the number of individuals in all selected stages of all selected populations");
}

TEST_F(PopManTest, ListGrowthAndKinds) {
  TPopManList list;
  // Add appends one action; Items(7) then grows the list to seven, and new entries are active
  // harvests.
  list.Add();
  list.Items(2).Manage = PopManageKind::Introd;
  list.Items(3).Manage = PopManageKind::Introd;
  TPopMan& seventh = list.Items(7);
  EXPECT_EQ(list.LastIndex(), 7);
  EXPECT_EQ(seventh.Manage, PopManageKind::Harvest);
  EXPECT_TRUE(list.Items(4).Active);
  // Of the seven actions, items 2 and 3 are introductions and the other five are harvests.
  EXPECT_EQ(list.CountManageKind(PopManageKind::Introd), 2);
  EXPECT_EQ(list.CountManageKind(PopManageKind::Harvest), 5);
  // Deleting item 2 moves the former item 3, an introduction, down to index 2 and leaves six
  // actions.
  list.Delete(2);
  EXPECT_EQ(list.Items(2).Manage, PopManageKind::Introd);
  EXPECT_EQ(list.Count(), 6);
  EXPECT_THROW(list.Items(0), ERangeError);
  // Unlike Items, Delete does not grow the list, so index 7 is past the count of 6 and throws.
  EXPECT_THROW(list.Delete(7), ERangeError);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

TEST(PopManAbundanceTexts, DecodeAndReportUnknown) {
  // Captures message boxes so the decoding errors can be counted and read.
  MessageCaptureBoxes messages;
  // Upper-case text and the full wording decode without any message.
  EXPECT_EQ(DecodeStageAbund("ALL STAGES"), TStageAbund::saAllStages);
  EXPECT_EQ(DecodePopAbund("all selected populations"), TPopAbund::SelectPop);
  EXPECT_EQ(EncodePopAbund(TPopAbund::AllPops), "all populations (the rerazorulation)");
  EXPECT_TRUE(messages.texts.empty());

  // Unknown text falls back to each stage or each population, and each call reports an Error box
  // naming the text and the fallback.
  EXPECT_EQ(DecodeStageAbund("some stages"), TStageAbund::saEachStage);
  EXPECT_EQ(DecodePopAbund("most"), TPopAbund::EachPop);
  ASSERT_EQ(messages.texts.size(), 2u);
  EXPECT_EQ(messages.kinds[0], MessageKind::Error);
  EXPECT_EQ(messages.texts[0], "Could not understand stage abundance \"some stages\" (will use each stage)");
  EXPECT_EQ(messages.texts[1], "Could not understand pop abundance \"most\" (will use each population)");
}

}  // namespace
}  // namespace vostrel
