#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/components.h"
#include "engine/routine.h"
#include "engine/scene.h"

namespace fv {

class Behaviour;
class Engine;
struct BehaviourInfo;

// What a field binder may look at: the scene, the behaviour's "fields" object from the scene
// file, and a way to turn handler names into callables.
struct BindContext {
  Scene& scene;
  const nlohmann::json& fields;
  // Resolves "Type.Method" to a callable, or returns an error text in `error`.
  std::function<std::function<void()>(const std::string& ref, std::string& error)> resolveHandler;
};

// One public handler of a behaviour: its name and how to call it. A table-driven handler (a
// move between views, a pickup) is one row of its table run by one function.
struct HandlerEntry {
  std::string name;
  std::function<void(Behaviour&)> call;
};

// One timed routine of a behaviour, started by name.
struct RoutineEntry {
  std::string name;
  Routine (*make)(Behaviour&);
};

// One field of a behaviour that the scene fills. `bind` returns an empty string or the problem.
struct FieldEntry {
  std::string name;
  std::function<std::string(Behaviour&, const BindContext&)> bind;
};

// Everything the engine knows about one kind of behaviour.
struct BehaviourInfo {
  std::string name;
  std::function<std::unique_ptr<Behaviour>()> create;
  std::vector<HandlerEntry> handlers;
  std::vector<FieldEntry> fields;
  std::vector<RoutineEntry> routines;

  const HandlerEntry* handler(std::string_view n) const;
  const RoutineEntry* routine(std::string_view n) const;
};

// A game component: the game's own code on a scene object.
class Behaviour : public Component {
 public:
  virtual const BehaviourInfo& info() const = 0;
  // Once, before the first press, when the scene starts (or when the object is first shown).
  virtual void start() {}
  // Every frame while the object is shown.
  virtual void update() {}
  // When the object becomes shown in the hierarchy, and when it stops being shown.
  virtual void onEnable() {}
  virtual void onDisable() {}
  // Content problems the loader cannot see from the fields alone (a missing sound source, a
  // list of the wrong length), each as one sentence. A problem stops the scene from loading.
  virtual void validate(std::vector<std::string>& problems) const { (void)problems; }

  bool started() const { return started_; }
  void markStarted() { started_ = true; }

 protected:
  Engine& engine() const;
  // Starts one run of a routine of this behaviour by its name.
  void startRoutine(std::string_view name);

 private:
  bool started_ = false;
};

// The table of behaviour kinds a game offers to its scenes.
class Registry {
 public:
  void add(BehaviourInfo info);
  const BehaviourInfo* find(std::string_view name) const;
  std::vector<std::string> names() const;

 private:
  std::map<std::string, BehaviourInfo, std::less<>> infos_;
};

// --- Field binders -------------------------------------------------------------------------

namespace binding {

// The object named in the scene's "fields" for this field, or the field's own name.
std::string objectNameFor(const std::string& field, const nlohmann::json& fields);
// The single object of that name, or null with the problem in `error`.
GameObject* findUnique(Scene& scene, const std::string& name, std::string& error);
// Fields' values given in the scene, when present.
const nlohmann::json* valueFor(const std::string& field, const nlohmann::json& fields);
std::string bindObjectList(std::vector<GameObject*>& out, const nlohmann::json& value,
                           Scene& scene);
std::string bindStringList(std::vector<std::string>& out, const nlohmann::json& value);
std::string bindScalar(bool& out, const nlohmann::json& value);
std::string bindScalar(int& out, const nlohmann::json& value);
std::string bindScalar(float& out, const nlohmann::json& value);
std::string bindScalar(double& out, const nlohmann::json& value);
std::string bindScalar(std::string& out, const nlohmann::json& value);
// Adds the named handlers to the event and records the binding in the scene.
std::string bindEvent(Event& out, const nlohmann::json& value, const BindContext& ctx,
                      GameObject& owner, const std::string& field);

template <class T>
inline constexpr bool isComponentPtr =
    std::is_pointer_v<T>&& std::is_base_of_v<Component, std::remove_pointer_t<T>>;

// Whether a missing object is an error: required fields must be bound, optional ones may stay
// null (a banner controller "if there is one").
enum class Need { Required, Optional };

template <class B, class T>
FieldEntry field(std::string name, T B::*member, Need need = Need::Required) {
  FieldEntry e;
  e.name = name;
  e.bind = [name, member, need](Behaviour& beh, const BindContext& ctx) -> std::string {
    B& self = static_cast<B&>(beh);
    T& slot = self.*member;
    (void)need;  // only object fields can be optional
    if constexpr (std::is_same_v<T, GameObject*> || isComponentPtr<T>) {
      std::string objectName = objectNameFor(name, ctx.fields);
      if (need == Need::Optional && !ctx.scene.find(objectName)) return {};
      std::string error;
      GameObject* obj = findUnique(ctx.scene, objectName, error);
      if (!obj) return error;
      if constexpr (std::is_same_v<T, GameObject*>) {
        slot = obj;
      } else {
        slot = obj->template get<std::remove_pointer_t<T>>();
        if (!slot) return "object '" + objectName + "' has no component of the field's kind";
      }
      return {};
    } else {
      const nlohmann::json* v = valueFor(name, ctx.fields);
      if constexpr (std::is_same_v<T, Event>) {
        return v ? bindEvent(slot, *v, ctx, beh.owner(), name) : std::string{};
      } else if constexpr (std::is_same_v<T, std::vector<GameObject*>>) {
        return v ? bindObjectList(slot, *v, ctx.scene) : std::string{};
      } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
        return v ? bindStringList(slot, *v) : std::string{};
      } else {
        return v ? bindScalar(slot, *v) : std::string{};
      }
    }
  };
  return e;
}

}  // namespace binding

}  // namespace fv

// Registers a handler under its own method name, so that names and functions cannot drift.
#define FV_HANDLER(Type, method)                                         \
  ::fv::HandlerEntry {                                                   \
#method, [](::fv::Behaviour & b) { static_cast<Type&>(b).method(); } \
  }

// Registers a timed routine under its own method name.
#define FV_ROUTINE(Type, method)                                                \
  ::fv::RoutineEntry {                                                          \
#method, [](::fv::Behaviour & b) { return static_cast<Type&>(b).method(); } \
  }

// Registers a scene-bound field under its own member name.
#define FV_FIELD(Type, member) ::fv::binding::field(#member, &Type::member)
#define FV_OPTIONAL_FIELD(Type, member) \
  ::fv::binding::field(#member, &Type::member, ::fv::binding::Need::Optional)
