// The landscape description: a full one read with its paths made absolute, and a table of
// mistakes, each refused naming the file and the key.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "landscape/landscape_description.h"
#include "support/test_env.h"
#include "util/textfile.h"

namespace vostrel {
namespace {

using json = nlohmann::json;

// The smallest description the tests accept; each test and each mistake below starts from it and
// changes or removes one key, so any error comes from that key alone.
const char* const kBase = R"({"template": "t.mp", "suitability": "maps/s.asc", "threshold": 0.5,
  "carrying_capacity": {"density": 10}, "initial_abundance": {"fraction_of_K": 1}})";

// Relative raster paths are resolved against the folder of the description file, and absolute ones
// are kept as written.
TEST(LandscapeDescription, ReadsADensityRasterAndAHabitatChangeBesideTheFile) {
  test::TempDir dir;
  json j = json::parse(kBase);
  // Giving a density raster in place of fraction_of_K leaves FractionOfK at 0, as checked below.
  j["initial_abundance"] = json::parse(R"({"density": "maps/n.tif", "stages": "stable"})");
  j["habitat_change"] = json::parse(R"({"maps": [{"time_step": 20, "suitability": "maps/s20.tif"},
    {"time_step": 50, "suitability": "/data/s50.tif"}]})");
  // The file is written inside dir, so "maps/n.tif" must come back as dir.file("maps/n.tif").
  SafeWriteFile(dir.file("heath.json"), j.dump());
  TLandscapeDescription d;
  std::string error;
  ASSERT_TRUE(ReadLandscapeDescription(dir.file("heath.json"), d, error)) << error;
  EXPECT_EQ(d.InitialDensity, dir.file("maps/n.tif"));
  EXPECT_EQ(d.FractionOfK, 0);
  EXPECT_TRUE(d.StableStages);
  ASSERT_EQ(d.HabitatChange.size(), 2u);
  EXPECT_EQ(d.HabitatChange[0].TimeStep, 20);
  EXPECT_EQ(d.HabitatChange[0].Suitability, dir.file("maps/s20.tif"));
  EXPECT_EQ(d.HabitatChange[1].TimeStep, 50);
  // An absolute path in a habitat change map is left untouched.
  EXPECT_EQ(d.HabitatChange[1].Suitability, "/data/s50.tif");

  // A name with a comma would split the K files' names in the model file.
  j["name"] = "heath,2";
  // The same description, now with a comma in its name, is refused; the message ties the rule to
  // the habitat change this description carries.
  SafeWriteFile(dir.file("heath.json"), j.dump());
  EXPECT_FALSE(ReadLandscapeDescription(dir.file("heath.json"), d, error));
  EXPECT_EQ(error, "heath.json.name: a name without a comma is needed to name the files of a habitat change");
}

// Sets every optional key at once, so each field can be checked against a value that differs from
// its default.
TEST(LandscapeDescription, ReadsEveryKeyWithPathsBesideTheFile) {
  test::TempDir dir;
  SafeWriteFile(dir.file("heath.json"), R"({"template": "t.mp", "suitability": "maps/s.asc", "threshold": 0.4,
    "neighbourhood": 25, "minimum_cells": 3, "minimum_suitability": 1.5,
    "carrying_capacity": {"formula": "25 * sqrt(area) * mean"}, "minimum_carrying_capacity": 5,
    "initial_abundance": {"fraction_of_K": 0.25, "stages": "stable"},
    "max_growth_rate": "1 + mean", "relative_survival": 0.9,
    "distance": "least_cost", "resistance": "/data/r.tif", "reach": 900})");
  TLandscapeDescription d;
  std::string error;
  ASSERT_TRUE(ReadLandscapeDescription(dir.file("heath.json"), d, error)) << error;
  // With no "name" key, the name is the file's name without ".json".
  EXPECT_EQ(d.Name, "heath");
  EXPECT_EQ(d.Template, dir.file("t.mp"));
  EXPECT_EQ(d.Suitability, dir.file("maps/s.asc"));
  EXPECT_EQ(d.Resistance, "/data/r.tif");
  EXPECT_EQ(d.Threshold, 0.4);
  ASSERT_TRUE(d.Neighbourhood.has_value());
  EXPECT_EQ(*d.Neighbourhood, 25);
  EXPECT_EQ(d.MinimumCells, 3);
  EXPECT_EQ(d.MinimumSuitability, 1.5);
  EXPECT_EQ(d.MinimumK, 5);
  EXPECT_EQ(d.FractionOfK, 0.25);
  EXPECT_TRUE(d.StableStages);
  EXPECT_EQ(d.Distance, TLandscapeDistance::LeastCost);
  EXPECT_EQ(d.Reach, 900);
  // Formulas keeps the formula-valued keys in this order; relative_survival given as the plain
  // number 0.9 is still held as a formula.
  ASSERT_EQ(d.Formulas.size(), 3u);
  EXPECT_EQ(d.Formulas[0].Key, "carrying_capacity.formula");
  EXPECT_EQ(d.Formulas[1].Key, "max_growth_rate");
  EXPECT_EQ(d.Formulas[2].Key, "relative_survival");
  // FormulaOf("carrying_capacity") finds the entry keyed "carrying_capacity.formula"; a key never
  // given yields null rather than a default formula.
  ASSERT_NE(d.FormulaOf("carrying_capacity"), nullptr);
  EXPECT_EQ(d.FormulaOf("relative_fecundity"), nullptr);
  // area 400, cells 4, total 2, mean 0.5.
  EXPECT_DOUBLE_EQ(d.FormulaOf("carrying_capacity")->Formula.Evaluate(std::vector<double>{400, 4, 2, 0.5}), 250);
  // The variables go in the order area, cells, total, mean: the line above gives 25 * sqrt(400) *
  // 0.5 = 25 * 20 * 0.5 = 250, and the constant 0.9 ignores them.
  EXPECT_DOUBLE_EQ(d.Formulas[2].Formula.Evaluate(std::vector<double>{400, 4, 2, 0.5}), 0.9);

  // The defaults, and a density as total suitability times it.
  SafeWriteFile(dir.file("plain.json"), std::string(R"({"name": "fen", )") + (kBase + 1));
  // The name key is spliced in by skipping kBase's opening brace, so this file holds kBase's keys
  // plus a name.
  ASSERT_TRUE(ReadLandscapeDescription(dir.file("plain.json"), d, error)) << error;
  EXPECT_EQ(d.Name, "fen");
  EXPECT_FALSE(d.Neighbourhood.has_value());
  EXPECT_EQ(d.MinimumCells, 1);
  EXPECT_EQ(d.MinimumK, 1);
  EXPECT_FALSE(d.StableStages);
  EXPECT_TRUE(d.InitialDensity.empty());
  EXPECT_TRUE(d.HabitatChange.empty());
  EXPECT_EQ(d.Distance, TLandscapeDistance::Centre);
  ASSERT_EQ(d.Formulas.size(), 1u);
  EXPECT_EQ(d.Formulas[0].Key, "carrying_capacity.density");
  // A density D is turned into the formula total x D, written out for messages; with total 2 and D
  // 10 it evaluates to 20.
  EXPECT_EQ(d.Formulas[0].Written, "total suitability x 10");
  EXPECT_DOUBLE_EQ(d.Formulas[0].Formula.Evaluate(std::vector<double>{400, 4, 2, 0.5}), 20);
}

// One broken description: key is set to value (parsed as JSON) in kBase, and message is the exact
// error expected.
struct TMistake {
  const char* key;
  const char* value;  // JSON; null removes the key
  const char* message;
};

// Errors start with the file's name, then the dotted path of the key, with list entries as [i];
// keys missing from the top level are reported against the file itself.
TEST(LandscapeDescription, MistakesNameTheFileAndTheKey) {
  test::TempDir dir;
  const std::string file = dir.file("land.json");
  for (const TMistake& m : {
           // Removing a required key is reported as missing rather than as a type error.
           TMistake{"template", nullptr, "land.json: \"template\" is missing"},
           {"treshold", "0.5", "land.json: unknown key \"treshold\""},
           {"threshold", "\"0.5\"", "land.json.threshold: a number is needed"},
           {"name", "\"out/fen\"", "land.json.name: a file name without a folder is needed"},
           {"neighbourhood", "-1", "land.json.neighbourhood: must be at least 0"},
           {"minimum_cells", "0", "land.json.minimum_cells: 0 is out of range (1 to 1099511627776)"},
           {"carrying_capacity", "{\"density\": 1, \"formula\": \"total\"}",
            "land.json.carrying_capacity: {\"density\": D} (K = total suitability x D) or {\"formula\": \"...\"} is "
            "needed"},
           {"carrying_capacity", "{\"density\": -2}", "land.json.carrying_capacity.density: must be at least 0"},
           {"carrying_capacity", "{\"formula\": \"total *\"}",
            "land.json.carrying_capacity.formula: formula \"total *\", position 8: a number, a name or \"(\" is "
            "expected at the end"},
           {"initial_abundance", "{\"raster\": \"n.tif\"}", "land.json.initial_abundance: unknown key \"raster\""},
           {"initial_abundance", "0.5",
            "land.json.initial_abundance: {\"fraction_of_K\": F} or {\"density\": \"RASTER\"} is needed"},
           {"initial_abundance", "{\"fraction_of_K\": 0.5, \"density\": \"d.tif\"}",
            "land.json.initial_abundance: {\"fraction_of_K\": F} or {\"density\": \"RASTER\"} is needed"},
           {"initial_abundance", "{\"stages\": \"stable\"}",
            "land.json.initial_abundance: {\"fraction_of_K\": F} or {\"density\": \"RASTER\"} is needed"},
           {"initial_abundance", "{\"density\": 3}", "land.json.initial_abundance.density: a text is needed"},
           {"habitat_change", "[]",
            "land.json.habitat_change: {\"maps\": [{\"time_step\": T, \"suitability\": \"RASTER\"}, ...]} is "
            "needed"},
           {"habitat_change", "{}", "land.json.habitat_change: \"maps\" is missing"},
           {"habitat_change", "{\"maps\": []}", "land.json.habitat_change.maps: a list of one or more maps is needed"},
           {"habitat_change", "{\"maps\": [{\"time_step\": 1, \"suitability\": \"a.tif\"}]}",
            "land.json.habitat_change.maps[0].time_step: 1 is out of range (2 to 2147483647)"},
           {"habitat_change", "{\"maps\": [{\"time_step\": 20.5, \"suitability\": \"a.tif\"}]}",
            "land.json.habitat_change.maps[0].time_step: a whole number is needed"},
           {"habitat_change",
            "{\"maps\": [{\"time_step\": 20, \"suitability\": \"a.tif\"}, {\"time_step\": 20, \"suitability\": "
            "\"b.tif\"}]}",
            "land.json.habitat_change.maps[1].time_step: 20 is not after 20: the time steps must increase"},
           {"habitat_change",
            "{\"maps\": [{\"time_step\": 50, \"suitability\": \"a.tif\"}, {\"time_step\": 20, \"suitability\": "
            "\"b.tif\"}]}",
            "land.json.habitat_change.maps[1].time_step: 20 is not after 50: the time steps must increase"},
           {"habitat_change", "{\"maps\": [{\"time_step\": 20}]}",
            "land.json.habitat_change.maps[0]: \"suitability\" is missing"},
           {"habitat_change", "{\"maps\": [{\"time_step\": 20, \"suitability\": \"a.tif\", \"threshold\": 1}]}",
            "land.json.habitat_change.maps[0]: unknown key \"threshold\""},
           {"habitat_change", "{\"maps\": [{\"time_step\": 20, \"suitability\": \"a.tif\"}], \"step\": 1}",
            "land.json.habitat_change: unknown key \"step\""},
           {"initial_abundance", "{\"fraction_of_K\": 0.5, \"stages\": \"even\"}",
            "land.json.initial_abundance.stages: \"even\" is not one of template, stable"},
           {"max_growth_rate", "\"1 + man\"",
            "land.json.max_growth_rate: formula \"1 + man\", position 5: unknown name \"man\" (the names are area, "
            "cells, total, mean)"},
           {"relative_fecundity", "true", "land.json.relative_fecundity: a text is needed"},
           {"distance", "\"nearest\"", "land.json.distance: \"nearest\" is not one of centre, edge, least_cost"},
           {"resistance", "\"r.tif\"", "land.json.resistance: goes with \"distance\": \"least_cost\""},
           {"distance", "\"least_cost\"", "land.json: \"resistance\" is missing"},
       }) {
    SCOPED_TRACE(m.message);
    json j = json::parse(kBase);
    // A null value erases the key; any other value replaces it, so each case differs from kBase in
    // one place only.
    if (m.value) j[m.key] = json::parse(m.value);
    else j.erase(m.key);
    SafeWriteFile(file, j.dump());
    TLandscapeDescription d;
    std::string error;
    // The description is reused across cases only through the file; a fresh TLandscapeDescription
    // and error string make each case independent.
    EXPECT_FALSE(ReadLandscapeDescription(file, d, error));
    EXPECT_EQ(error, m.message);
  }
  // A reach is above 0.
  json j = json::parse(kBase);
  // Reach is tested with least_cost and a resistance raster, because without them the distance and
  // resistance rules would be reported first.
  j["distance"] = "least_cost";
  j["resistance"] = "r.tif";
  j["reach"] = 0;
  SafeWriteFile(file, j.dump());
  TLandscapeDescription d;
  std::string error;
  EXPECT_FALSE(ReadLandscapeDescription(file, d, error));
  EXPECT_EQ(error, "land.json.reach: must be above 0");
  // Not JSON, and not a JSON object.
  SafeWriteFile(file, "{\"template\": ");
  // For text that is not JSON only the start of the message is fixed, and it begins with the full
  // path, not the bare file name used elsewhere.
  EXPECT_FALSE(ReadLandscapeDescription(file, d, error));
  // rfind(prefix, 0) == 0 checks that error starts with prefix.
  EXPECT_EQ(error.rfind(file + ": not a valid JSON file", 0), 0u) << error;
  SafeWriteFile(file, "[]");
  EXPECT_FALSE(ReadLandscapeDescription(file, d, error));
  EXPECT_EQ(error, "land.json: the landscape must be a JSON object");
  // A file that cannot be read is reported before any parsing, again led by the full path.
  EXPECT_FALSE(ReadLandscapeDescription(dir.file("missing.json"), d, error));
  EXPECT_EQ(error.rfind("cannot read " + dir.file("missing.json"), 0), 0u) << error;
}

}  // namespace
}  // namespace vostrel
