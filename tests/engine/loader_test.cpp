/*
 * Loads scenes from JSON and checks both outcomes: a usable scene with its fields, handlers and
 * included files joined up, or no scene and one precise error line. The error table passes its
 * text straight to `loadSceneText`, while the other tests write files and go through `loadScene`.
 * No engine runs here, so behaviours are bound but not started.
 */
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace fv::test {
namespace {

// One row of the error table. Each scene holds a single mistake, because the test demands exactly
// one error.
struct BadScene {
  const char* what;
  const char* json;
  // Matched as a prefix, so a row may stop before a part that varies, as the one ending in "cannot
  // read " does.
  const char* expected;  // the one error line
};

// Every content error is one line that names the file, the object and the problem.
TEST(SceneLoader, EachContentErrorIsOneLineNamingFileObjectAndProblem) {
  // Rows keep everything but their own mistake valid. The unknown handler row includes a properly
  // bound Probe, so only the handler name is wrong, while the row after it names a real handler
  // but has no Probe. The unbound field row shows the fallback: a field left out is looked up
  // under its own name, here 'target'.
  const BadScene cases[] = {
      {"not JSON", "{ \"objects\": [", "content/scenes/S.json: not valid JSON"},
      {"unknown handler",
       R"({"objects":[{"name":"p","behaviours":[{"type":"Probe","fields":{"target":"p"}}]},
          {"name":"b","button":{"onClick":"Probe.Nope"}}]})",
       "content/scenes/S.json: object 'b': unknown handler 'Probe.Nope'"},
      {"handler of a missing behaviour",
       R"({"objects":[{"name":"b","button":{"onClick":"Probe.Press"}}]})",
       "content/scenes/S.json: object 'b': handler 'Probe.Press': no Probe in the scene"},
      {"unbound field", R"({"objects":[{"name":"p","behaviours":[{"type":"Probe"}]}]})",
       "content/scenes/S.json: object 'p': Probe.target: no object named 'target'"},
      {"field bound to an ambiguous name",
       R"({"objects":[{"name":"p","behaviours":[{"type":"Probe","fields":{"target":"x"}}]},
          {"name":"x"},{"name":"x"}]})",
       "content/scenes/S.json: object 'p': Probe.target: several objects are named 'x'"},
      {"field the behaviour lacks",
       R"({"objects":[{"name":"p","behaviours":[{"type":"Probe","fields":{"target":"p","nope":1}}]}]})",
       "content/scenes/S.json: object 'p': Probe has no field 'nope'"},
      {"missing picture", R"({"objects":[{"name":"wall","image":{"picture":"gone.svg"}}]})",
       "content/scenes/S.json: object 'wall': picture 'gone.svg' not found in the art folder"},
      {"picture outside the art folder",
       R"({"objects":[{"name":"wall","image":{"picture":"../scenes/S.json"}}]})",
       "content/scenes/S.json: object 'wall': picture '../scenes/S.json' must be a path inside "
       "the art folder"},
      {"unknown behaviour", R"({"objects":[{"name":"p","behaviours":[{"type":"Nobody"}]}]})",
       "content/scenes/S.json: object 'p': unknown behaviour 'Nobody'"},
      {"misspelt property", R"({"objects":[{"name":"p","activ":false}]})",
       "content/scenes/S.json: object 'p': unknown property \"activ\""},
      {"missing sound clip",
       R"({"objects":[{"name":"p","sounds":[{"name":"Click","clip":"none.wav"}]}]})",
       "content/scenes/S.json: object 'p': sound clip 'none.wav' not found"},
      {"missing clip file", R"({"objects":[{"name":"p","animation":{"clips":["nowhere"]}}]})",
       "content/scenes/S.json: object 'p': clip 'nowhere': cannot read "},
  };
  // Every row gets a fresh fixture and clip library, so nothing carries over from the row before.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EngineFixture f;
    ClipLibrary clips(f.root / "clips");
    // The scene text is passed in directly; the path beside it is what the error messages quote.
    LoadResult r =
        loadSceneText("S", c.json, "content/scenes/S.json", f.paths(), f.registry, clips);
    EXPECT_EQ(r.scene, nullptr);
    // The message checks for an empty list first, because this assertion also fails when there are
    // no errors at all.
    ASSERT_EQ(r.errors.size(), 1u) << (r.errors.empty() ? "" : r.errors[0]);
    // A result of 0 from `rfind` means that the line begins with the expected text.
    EXPECT_EQ(r.errors[0].rfind(c.expected, 0), 0u) << r.errors[0];
    EXPECT_EQ(r.errors[0].find('\n'), std::string::npos);
  }
}

TEST(SceneLoader, BindsFieldsHandlersAndIncludedAreaFiles) {
  EngineFixture f;
  // The picture has to exist, or the load would fail with a missing picture error.
  f.write("art/wall.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'/>");
  // `target` names `wall`, which only the included file defines, so fields can be bound only once
  // the included objects are in place.
  f.write("scenes/S.json", R"({"scene":"S","include":["area.json"],"objects":[
      {"name":"ctl","behaviours":[{"type":"Probe","fields":{"target":"wall","tag":"a"}}]},
      {"name":"Views"}]})");
  // The reference also runs the other way: this file hangs its objects under `Views`, which the
  // main file defines.
  f.write("scenes/area.json", R"({"parent":"Views","objects":[
      {"name":"wall","image":{"picture":"wall.svg"},"children":[
        {"name":"b","button":{"onClick":"Probe.Press"}}]}]})");
  ClipLibrary clips(f.root / "clips");
  LoadResult r = loadScene("S", f.paths(), f.registry, clips);
  ASSERT_TRUE(r.errors.empty()) << r.errors[0];
  Scene& s = *r.scene;
  auto* probe = s.find("ctl")->get<Probe>();
  EXPECT_EQ(probe->target, s.find("wall"));
  EXPECT_EQ(probe->tag, "a");
  EXPECT_EQ(s.find("wall")->parent(), s.find("Views"));
  EXPECT_EQ(s.find("b")->path(), "Canvas/Views/wall/b");
  // Clicks the button directly, without an engine or a pointer. The handler gives no object name
  // and still reaches the scene's one Probe, whose tag "a" shows up in the journal.
  s.find("b")->get<Button>()->click();
  EXPECT_EQ(Probe::journal(), std::vector<std::string>{"press a"});
  // The scene lists one binding for its one button, with the handler text as the file wrote it.
  ASSERT_EQ(s.bindings().size(), 1u);
  EXPECT_EQ(s.bindings()[0].handlers, std::vector<std::string>{"Probe.Press"});
}

TEST(SceneLoader, ErrorsInAnIncludedFileNameThatFile) {
  EngineFixture f;
  f.write("scenes/S.json", R"({"include":["area.json"],"objects":[{"name":"a"}]})");
  // The main file is valid, so the error can come only from here. The parent belongs to the file
  // as a whole, so the message names the file and the property but no object.
  f.write("scenes/area.json", R"({"parent":"Nowhere","objects":[]})");
  ClipLibrary clips(f.root / "clips");
  LoadResult r = loadScene("S", f.paths(), f.registry, clips);
  ASSERT_EQ(r.errors.size(), 1u);
  // Compared in full, unlike the table rows.
  EXPECT_EQ(r.errors[0], "content/scenes/area.json: \"parent\": no object named 'Nowhere'");
}

}  // namespace
}  // namespace fv::test
