/*
 * Looks up behaviour kinds, their handlers and their routines by name, and fills behaviour fields
 * from a scene's JSON. The functions in binding serve the FieldEntry binders that field() builds
 * in the header: objectNameFor or valueFor picks the input, then a find or bind function checks it
 * before it is stored. The bind functions return the problem as text, or an empty string on
 * success.
 */
#include "engine/behaviour.h"

#include <nlohmann/json.hpp>

#include "engine/engine.h"

namespace fv {

// The first entry wins if a name repeats. The result points into handlers, so it holds only while
// that vector is unchanged.
const HandlerEntry* BehaviourInfo::handler(std::string_view n) const {
  for (const auto& h : handlers)
    if (h.name == n) return &h;
  return nullptr;
}

const RoutineEntry* BehaviourInfo::routine(std::string_view n) const {
  for (const auto& r : routines)
    if (r.name == n) return &r;
  return nullptr;
}

// Can be called only once the scene has its engine, because the pointer is dereferenced here.
Engine& Behaviour::engine() const {
  return *owner().scene().engine();
}

void Behaviour::startRoutine(std::string_view name) {
  const RoutineEntry* r = info().routine(name);
  // An unknown name is logged and nothing starts; the caller gets no result to check.
  if (!r) {
    engine().log().write("no routine '" + std::string(name) + "' on " + info().name);
    return;
  }
  engine().routines().start(r->make(*this), this);
}

void Registry::add(BehaviourInfo info) {
  // The key is copied out first because info is moved from in the next call. Adding a name again
  // replaces the earlier entry.
  std::string key = info.name;
  infos_.insert_or_assign(std::move(key), std::move(info));
}

const BehaviourInfo* Registry::find(std::string_view name) const {
  auto it = infos_.find(name);
  return it == infos_.end() ? nullptr : &it->second;
}

std::vector<std::string> Registry::names() const {
  std::vector<std::string> out;
  // The map keeps its keys sorted, so the names come out in order whatever the order of
  // registration.
  for (const auto& [n, _] : infos_) out.push_back(n);
  return out;
}

namespace binding {

using nlohmann::json;

std::string objectNameFor(const std::string& field, const json& fields) {
  if (fields.is_object()) {
    // Anything but a string falls back to the field's own name: for a field door, {"door":
    // "HallDoor"} gives HallDoor and {} gives door.
    auto it = fields.find(field);
    if (it != fields.end() && it->is_string()) return it->get<std::string>();
  }
  return field;
}

GameObject* findUnique(Scene& scene, const std::string& name, std::string& error) {
  const auto& all = scene.findAll(name);
  if (all.empty()) {
    error = "no object named '" + name + "'";
    return nullptr;
  }
  // A repeated name is an error rather than a pick of the first, since the name alone does not say
  // which object is meant.
  if (all.size() > 1) {
    error = "several objects are named '" + name + "'";
    return nullptr;
  }
  return all.front();
}

// The result points into fields and lives no longer than that JSON. Null means the field was not
// given, and its member then keeps its default; a JSON null counts as given and fails the binder's
// type check.
const json* valueFor(const std::string& field, const json& fields) {
  if (!fields.is_object()) return nullptr;
  auto it = fields.find(field);
  return it == fields.end() ? nullptr : &*it;
}

std::string bindObjectList(std::vector<GameObject*>& out, const json& value, Scene& scene) {
  if (!value.is_array()) return "expects a list of object names";
  // Collected aside so that a failure halfway leaves out as it was. On success the old contents
  // are replaced, even by an empty list.
  std::vector<GameObject*> objects;
  for (const auto& v : value) {
    if (!v.is_string()) return "expects a list of object names";
    std::string error;
    GameObject* o = findUnique(scene, v.get<std::string>(), error);
    if (!o) return error;
    objects.push_back(o);
  }
  out = std::move(objects);
  return {};
}

std::string bindStringList(std::vector<std::string>& out, const json& value) {
  if (!value.is_array()) return "expects a list of strings";
  std::vector<std::string> items;
  for (const auto& v : value) {
    if (!v.is_string()) return "expects a list of strings";
    items.push_back(v.get<std::string>());
  }
  out = std::move(items);
  return {};
}

std::string bindScalar(bool& out, const json& value) {
  if (!value.is_boolean()) return "expects true or false";
  out = value.get<bool>();
  return {};
}

std::string bindScalar(int& out, const json& value) {
  // A value written as 3.0 is refused here, while the float and double binders also take a plain
  // 3.
  if (!value.is_number_integer()) return "expects a whole number";
  out = value.get<int>();
  return {};
}

std::string bindScalar(float& out, const json& value) {
  if (!value.is_number()) return "expects a number";
  out = value.get<float>();
  return {};
}

std::string bindScalar(double& out, const json& value) {
  if (!value.is_number()) return "expects a number";
  out = value.get<double>();
  return {};
}

std::string bindScalar(std::string& out, const json& value) {
  if (!value.is_string()) return "expects a string";
  out = value.get<std::string>();
  return {};
}

std::string bindEvent(Event& out, const json& value, const BindContext& ctx, GameObject& owner,
                      const std::string& field) {
  // A single name becomes a list of one, so both forms share the resolving loop below.
  std::vector<std::string> refs;
  if (value.is_string()) {
    refs.push_back(value.get<std::string>());
  } else if (value.is_array()) {
    for (const auto& v : value) {
      if (!v.is_string()) return "expects a handler name or a list of them";
      refs.push_back(v.get<std::string>());
    }
  } else {
    return "expects a handler name or a list of them";
  }
  for (const auto& ref : refs) {
    std::string error;
    auto fn = ctx.resolveHandler(ref, error);
    if (!fn) return error;
    out.add(std::move(fn));
  }
  // Recorded only once every name has resolved. An empty list adds no handler but is still
  // recorded.
  ctx.scene.bindings().push_back(EventBinding{&owner, field, refs});
  return {};
}

}  // namespace binding

}  // namespace fv
