/*
 * Converts the modifier record between JSON and TRpcVostrelModifier. ReadModifier clears the
 * record, then reads each known member through the converters below; each converter accepts only
 * its JSON type and otherwise raises ERpcConvert naming the member. to_json writes every member
 * back under the same names. Nested arrays are read by ToVector, which passes the outer member's
 * name down, so a bad element anywhere inside Vital is reported as "Vital".
 */
#include "control/rpc_modifier.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "control/json_rpc_errors.h"
#include "util/strutil.h"

namespace vostrel {

namespace {

using json = nlohmann::json;

[[noreturn]] void Refuse(const char* member) {
  throw TJsonRpc::ERpcConvert(std::string("Can't convert modifier member \"") + member + "\"");
}

bool ToBool(const json& v, const char* member) {
  if (!v.is_boolean()) Refuse(member);
  return v.get<bool>();
}

// Accepts unsigned, signed and real JSON numbers. A real is range-checked and then rounded half to
// even: 2.5 gives 2, 3.5 gives 4, and -0.4 and -0.5 give 0. A real of -0.6 is refused.
uint32_t ToCardinal(const json& v, const char* member) {
  if (v.is_number_unsigned()) {
    const uint64_t u = v.get<uint64_t>();
    if (u > UINT32_MAX) Refuse(member);
    return uint32_t(u);
  }
  if (v.is_number_integer()) {
    const int64_t i = v.get<int64_t>();
    if (i < 0 || i > int64_t(UINT32_MAX)) Refuse(member);
    return uint32_t(i);
  }
  if (v.is_number_float()) {
    const double d = v.get<double>();
    if (!std::isfinite(d) || d < -0.5 || d > double(UINT32_MAX)) Refuse(member);
    const int64_t r = RoundHalfEven(d);
    if (r < 0 || r > int64_t(UINT32_MAX)) Refuse(member);
    return uint32_t(r);
  }
  Refuse(member);
}

double ToReal(const json& v, const char* member) {
  if (!v.is_number()) Refuse(member);
  return v.get<double>();
}

// An array whose elements are each converted by `convert`.
template <class T, class Convert>
void ToVector(const json& v, const char* member, std::vector<T>& out, Convert convert) {
  // The output is resized to the array's length, so elements left from an earlier fill beyond that
  // length are dropped, and every remaining element is overwritten.
  if (!v.is_array()) Refuse(member);
  out.resize(v.size());
  for (std::size_t i = 0; i < v.size(); ++i) convert(v[i], member, out[i]);
}

void Cardinal(const json& v, const char* member, uint32_t& out) { out = ToCardinal(v, member); }
void Real(const json& v, const char* member, double& out) { out = ToReal(v, member); }
void Cardinals(const json& v, const char* member, std::vector<uint32_t>& out) { ToVector(v, member, out, Cardinal); }
void Reals(const json& v, const char* member, std::vector<double>& out) { ToVector(v, member, out, Real); }
void Matrix(const json& v, const char* member, std::vector<std::vector<double>>& out) {
  ToVector(v, member, out, Reals);
}

// The member, or null when it is absent.
const json& Member(const json& j, const char* name) {
  // A shared static null stands in for an absent member, so callers always get a reference and
  // only test is_null. An explicit JSON null therefore reads the same as an absent member.
  static const json null;
  const auto it = j.find(name);
  return it == j.end() ? null : *it;
}

}  // namespace

void TRpcVostrelModifier::Clear() {
  ChangeAbund = ChangeVital = ChangeK = ChangeDisp = false;
  Timestep = 0;
  Complete = Active = false;
  Abund.clear();
  Vital.clear();
  K.clear();
  Disp.clear();
}

void ReadModifier(const json& j, TRpcVostrelModifier& m) {
  m.Clear();
  if (!j.is_object()) throw TJsonRpc::ERpcConvert("Can't convert modifier: not a JSON object");
  for (auto [name, field] : {std::pair{"ChangeAbund", &m.ChangeAbund}, std::pair{"ChangeVital", &m.ChangeVital},
                             std::pair{"ChangeK", &m.ChangeK}, std::pair{"ChangeDisp", &m.ChangeDisp},
                             std::pair{"Complete", &m.Complete}, std::pair{"Active", &m.Active}}) {
    const json& v = Member(j, name);
    if (!v.is_null()) *field = ToBool(v, name);
  }
  if (const json& v = Member(j, "Timestep"); !v.is_null()) m.Timestep = ToCardinal(v, "Timestep");
  // Abund and Vital are read through ToVector with Cardinals and Matrix, giving two and three
  // levels of arrays. A member that fails leaves the members read before it already set.
  if (const json& v = Member(j, "Abund"); !v.is_null()) ToVector(v, "Abund", m.Abund, Cardinals);
  if (const json& v = Member(j, "Vital"); !v.is_null()) ToVector(v, "Vital", m.Vital, Matrix);
  if (const json& v = Member(j, "K"); !v.is_null()) Cardinals(v, "K", m.K);
  if (const json& v = Member(j, "Disp"); !v.is_null()) Reals(v, "Disp", m.Disp);
}

void to_json(json& j, const TRpcVostrelModifier& m) {
  j = json::object();
  j["ChangeAbund"] = m.ChangeAbund;
  j["ChangeVital"] = m.ChangeVital;
  j["ChangeK"] = m.ChangeK;
  j["ChangeDisp"] = m.ChangeDisp;
  j["Timestep"] = m.Timestep;
  j["Complete"] = m.Complete;
  j["Active"] = m.Active;
  j["Abund"] = m.Abund;
  j["Vital"] = m.Vital;
  j["K"] = m.K;
  j["Disp"] = m.Disp;
}

}  // namespace vostrel
