#include "support/damaged_models.h"

#include <random>
#include <regex>

namespace vostrel::test {

namespace {

using Lines = std::vector<std::string>;

const char* const kBadNumbers[] = {"1e300", "-1", "-2147483649", "99999999999999999999", "NaN", "inf", "-0.5", "x7"};

// A count at the start of a line followed by what it counts.
const std::regex kCountLine(R"(^(\s*)(-?\d+)( type\(s\) of .*| \(pop mgmnt\).*| replications.*| (TRUE|FALSE).*)$)");
const std::regex kNumber(R"([-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?)");

std::string Describe(const std::string& damage, std::size_t line) { return damage + " line " + std::to_string(line + 1); }

}  // namespace

std::vector<DamagedModel> DamagedVersions(const Lines& lines, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<DamagedModel> out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    out.push_back({Describe("cut after", i), Lines(lines.begin(), lines.begin() + std::ptrdiff_t(i))});

    Lines deleted = lines;
    deleted.erase(deleted.begin() + std::ptrdiff_t(i));
    out.push_back({Describe("deleted", i), std::move(deleted)});

    Lines doubled = lines;
    doubled.insert(doubled.begin() + std::ptrdiff_t(i), lines[i]);
    out.push_back({Describe("doubled", i), std::move(doubled)});

    // One number of the line, picked by the seed, replaced by each bad value in turn over
    // the lines of the file.
    std::vector<std::smatch> numbers;
    for (auto it = std::sregex_iterator(lines[i].begin(), lines[i].end(), kNumber); it != std::sregex_iterator(); ++it)
      numbers.push_back(*it);
    if (!numbers.empty()) {
      const std::smatch& number = numbers[random() % numbers.size()];
      const char* bad = kBadNumbers[(i + random()) % std::size(kBadNumbers)];
      Lines replaced = lines;
      replaced[i] = lines[i].substr(0, std::size_t(number.position())) + bad +
                    lines[i].substr(std::size_t(number.position() + number.length()));
      out.push_back({Describe("number replaced by " + std::string(bad) + " on", i), std::move(replaced)});
    }

    std::smatch count;
    if (std::regex_match(lines[i], count, kCountLine)) {
      const long long n = std::stoll(count[2].str());
      for (long long wrong : {n + 1, n - 1, 2147483647LL}) {
        Lines changed = lines;
        changed[i] = count[1].str() + std::to_string(wrong) + count[3].str();
        out.push_back({Describe("count " + std::to_string(wrong) + " on", i), std::move(changed)});
      }
    }
  }
  return out;
}

}  // namespace vostrel::test
