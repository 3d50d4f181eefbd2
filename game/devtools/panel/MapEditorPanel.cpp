#include "game/devtools/panel/MapEditorPanel.h"

#define GLFW_INCLUDE_ES3
#include <GLFW/glfw3.h>
#include <imgui.h>
#include <imgui_stdlib.h>

#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <utility>

#include "engine/app/WindowedApp.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/Scripts/Entity/EntityController.h"
#include "game/Scripts/GameController/GameController.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/devtools/LevelValidator.h"
#include "game/devtools/MapBuilderScript.h"
#include "game/devtools/MapEditorMode.h"
#include "game/devtools/ObjectVisibilityController.h"
#include "game/kit/XConst.h"
#include "game/level/GameLevel.h"

namespace tarsel {
namespace {

using Type = EntityTypeEnum;

constexpr size_t kLogLines = 8;
constexpr float kPanelWidth = 330;

struct Named {
  Type type;
  const char* name;
};
// What the editor places, as a designer names it.
constexpr Named kTypes[] = {
    {Type::NONE, "NONE (plain cell)"},
    {Type::GAP, "GAP"},
    {Type::GAP_STAR, "GAP_STAR (star over a gap)"},
    {Type::PLANT, "PLANT"},
    {Type::LENS, "LENS (light source)"},
    {Type::MIRROR, "MIRROR"},
    {Type::PRISM, "PRISM"},
    {Type::OBSIDIAN_HALF, "OBSIDIAN_HALF"},
    {Type::OBSIDIAN, "OBSIDIAN"},
    {Type::STONE, "STONE"},
    {Type::WOOD, "WOOD"},
    {Type::WATER_SOURCE, "WATER_SOURCE"},
    {Type::ICE, "ICE (block)"},
    {Type::FIRE, "FIRE"},
    {Type::STAR, "STAR"},
};
constexpr const char* kRotations[] = {"A0 (+z)",   "A45",  "A90 (+x)",  "A135",
                                      "A180 (-z)", "A225", "A270 (-x)", "A315"};
constexpr const char* kBiomes[] = {"DEFAULT",   "FOREST", "DESERT", "WINTER", "SUMMER", "AUTUMN",
                                   "LAKE",      "OCEAN",  "ISLAND", "LAVA",   "SKY",    "SPACE",
                                   "EMPTYNESS", "GREEK",  "EGYPT",  "MAYAN",  "AZTEC"};

std::string IdsText(const std::vector<int32_t>& ids) {
  std::string out;
  for (int32_t id : ids)
    out += (out.empty() ? "" : ",") + std::to_string(id);
  return out;
}

// "2,12" or "2 12"; what is not a number is left out.
std::vector<int32_t> ParseIds(const std::string& text) {
  std::vector<int32_t> ids;
  std::string item;
  std::istringstream in(text);
  while (std::getline(in, item, ',')) {
    std::istringstream words(item);
    for (long value; words >> value;)
      if (value >= 0 && value < 100) ids.push_back(static_cast<int32_t>(value));
  }
  return ids;
}

// The message of a kit log line, without its marker rows.
std::string LogText(engine::LogLevel level, std::string_view text) {
  const size_t rule = text.rfind("================= ");
  if (rule != std::string_view::npos) text.remove_prefix(rule + 18);
  const char* prefix = level == engine::LogLevel::Error     ? "error: "
                       : level == engine::LogLevel::Warning ? "warning: "
                                                            : "";
  return prefix + std::string(text);
}

}  // namespace

void MapEditorPanel::Install() {
  mode_.reset();
  editor_ = nullptr;
  engine::Node* home = window_.runtime().scene().find(GameController::GO_ROOT);
  if (!home) return;
  editor_ = MapBuilderScript::Install(*home);
  editor_->LoadGameWithThisMap = loadCustomMap_;
  // Editing goes on in the next level scene, on the stored map.
  if (wasEditing_) {
    editor_->ImportJson();
    wantEditing_ = true;
  }
}

void MapEditorPanel::sceneLoaded(const std::string& name) {
  if (name == XConst::SCENE_GAMEPLAY) {
    Install();
  } else {
    mode_.reset();
    editor_ = nullptr;
  }
}

MapEditorPanel::MapEditorPanel(GameWindow& window) : window_(window) {
  Install();

  GLFWwindow* native = window_.app().nativeWindow();
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  // No imgui.ini in the working folder.
  io.IniFilename = nullptr;
  const std::filesystem::path font =
      std::filesystem::path(TARSEL_DEFAULT_FONT_DIR) / "DejaVuSans.ttf";
  std::error_code ec;
  if (std::filesystem::exists(font, ec)) io.Fonts->AddFontFromFileTTF(font.c_str(), 15.0f);
  ImGui::StyleColorsDark();
  ImGui::GetStyle().WindowRounding = 4;
  ImGui::GetStyle().Colors[ImGuiCol_WindowBg].w = 0.92f;
  // The window's callbacks stay ours; the backend hands each event on.
  ImGui_ImplGlfw_InitForOpenGL(native, true);
  ImGui_ImplOpenGL3_Init("#version 300 es");

  previousSink_ = engine::Log::setSink([this](engine::LogLevel level, std::string_view text) {
    log_.push_back(LogText(level, text));
    while (log_.size() > kLogLines)
      log_.pop_front();
    if (previousSink_) previousSink_(level, text);
  });
}

MapEditorPanel::~MapEditorPanel() {
  window_.setOverlay(nullptr);
  engine::Log::setSink(previousSink_);
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplGlfw_Shutdown();
  ImGui::DestroyContext();
}

bool MapEditorPanel::wantsPointer() const {
  return ImGui::GetCurrentContext() && ImGui::GetIO().WantCaptureMouse;
}

bool MapEditorPanel::wantsKeys() const {
  return ImGui::GetCurrentContext() && ImGui::GetIO().WantCaptureKeyboard;
}

bool MapEditorPanel::EnsureMode() {
  GameController* controller = window_.controller();
  // The controller finds the scene's objects at its start: only then can
  // the board be swapped.
  if (editor_ && controller && controller->sharedData && !mode_)
    mode_ = std::make_unique<MapEditorMode>(*controller, *editor_);
  if (!mode_) return false;
  // The panel's width in pixels of the window's buffer.
  int windowWidth = 0, windowHeight = 0;
  glfwGetWindowSize(window_.app().nativeWindow(), &windowWidth, &windowHeight);
  const float scale =
      window_.app().framebufferSize().x / static_cast<float>(std::max(1, windowWidth));
  mode_->SetCoveredWidth((kPanelWidth + 40) * scale);
  return true;
}

bool MapEditorPanel::EditNow() {
  if (!EnsureMode()) return false;
  wantEditing_ = false;
  mode_->Edit();
  return true;
}

void MapEditorPanel::BuildFrame() {
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplGlfw_NewFrame();
  ImGui::NewFrame();
  EnsureMode();
  if (mode_ && wantEditing_) {
    wantEditing_ = false;
    mode_->Edit();
  }
  DrawInspector();
  if (editor_) loadCustomMap_ = editor_->LoadGameWithThisMap;
  wasEditing_ = mode_ && mode_->IsEditing();
  if (mode_ && mode_->IsEditing()) {
    DrawCursor();
    HandleClick();
  }
  ImGui::Render();
  ++frames_;
}

void MapEditorPanel::draw() {
  if (!ImGui::GetCurrentContext()) return;
  // A fresh panel sizes its windows over its first frames; a screenshot
  // draws only one, so lay out the first ones unseen.
  while (frames_ < 2)
    BuildFrame();
  BuildFrame();
  const engine::Vec2 size = window_.app().framebufferSize();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y));
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  // The backend is built for desktop GL and asks the ES context for a few
  // states it does not have; those errors are not the game's.
  while (glGetError() != GL_NO_ERROR) {
  }
}

bool MapEditorPanel::capture(engine::CapturedImage& out) {
  const engine::Vec2 size = window_.app().framebufferSize();
  const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
  if (w <= 0 || h <= 0) return false;
  std::vector<unsigned char> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  if (glGetError() != GL_NO_ERROR) return false;
  out.width = w;
  out.height = h;
  out.rgba.resize(pixels.size());
  // GL rows run bottom-up; the picture's run top-down.
  const size_t row = static_cast<size_t>(w) * 4;
  for (int y = 0; y < h; ++y)
    std::copy_n(
        pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(y)), row,
        out.rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(h - 1 - y)));
  return true;
}

void MapEditorPanel::DrawInspector() {
  // Only a level scene has an editor; elsewhere the panel keeps out of the way.
  if (!editor_) return;
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  // Folded until a developer opens it, unless the session starts editing.
  const bool folded = !wantEditing_ && !(mode_ && mode_->IsEditing());
  ImGui::SetNextWindowCollapsed(folded, ImGuiCond_FirstUseEver);
  // Folded, it waits below the game's top bar.
  ImGui::SetNextWindowPos({8, folded ? display.y * 0.22f : 26}, ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize({kPanelWidth + 24, std::max(200.0f, display.y - 34)},
                           ImGuiCond_FirstUseEver);
  ImGui::Begin("Map editor");
  if (!mode_) {
    ImGui::TextUnformatted("Waiting for the level to start...");
    ImGui::End();
    return;
  }
  bool editing = mode_->IsEditing();
  if (ImGui::Checkbox("Edit the board", &editing)) editing ? mode_->Edit() : mode_->Leave();
  ImGui::SameLine();
  if (ImGui::Button("Play this map")) mode_->PlayEditedMap();
  if (ImGui::IsItemHovered())
    ImGui::SetTooltip("Export, switch LoadGameWithThisMap on and play the stored map");
  ImGui::Checkbox("LoadGameWithThisMap", &editor_->LoadGameWithThisMap);

  DrawBoardSection();
  DrawCursorSection();
  DrawEntitySection();
  DrawImportExportSection();
  DrawChecks();
  DrawEntityList();
  DrawLog();
  ImGui::End();
}

void MapEditorPanel::DrawBoardSection() {
  MapBuilderScript& e = *editor_;
  if (!ImGui::CollapsingHeader("Level", ImGuiTreeNodeFlags_DefaultOpen)) return;
  ImGui::PushItemWidth(170);
  ImGui::InputInt("mapSize", &e.mapSize);
  e.mapSize = std::clamp(e.mapSize, 1, GameLevel::MAX_MAP_SIZE);
  ImGui::InputInt("moveCount", &e.moveCount);
  e.moveCount = std::clamp(e.moveCount, 0, GameLevel::MAX_MOVE_COUNT);
  ImGui::InputText("levelName", &e.levelName);
  ImGui::InputText("levelShortName", &e.levelShortName);
  ImGui::InputText("levelCreatorName", &e.levelCreatorName);
  int biome = static_cast<int>(e.levelBiome);
  if (ImGui::Combo("levelBiome", &biome, kBiomes, IM_ARRAYSIZE(kBiomes)))
    e.levelBiome = static_cast<BiomeTypeEnum>(biome);
  ImGui::PopItemWidth();
  if (ImGui::Button("Generate")) {
    // A board of another size starts empty; the same size keeps its entries.
    if (e.entities.size() != static_cast<size_t>(e.mapSize)) {
      e.ResetEntities();
      e.InitializeArrays(true);
    } else {
      e.InitializeArrays(false);
    }
    e.GenerateMap(e.mapSize);
    if (mode_->IsEditing()) {
      mode_->Leave();
      mode_->Edit();
    }
  }
  ImGui::SameLine();
  if (ImGui::Button("Reset entities")) e.ResetEntities();
  ImGui::SameLine();
  if (ImGui::Button("Reset platform")) e.ResetPlatform();
}

void MapEditorPanel::DrawCursorSection() {
  MapBuilderScript& e = *editor_;
  if (!ImGui::CollapsingHeader("Cursor", ImGuiTreeNodeFlags_DefaultOpen)) return;
  ImGui::PushItemWidth(110);
  bool moved = ImGui::InputInt("x", &e.x);
  ImGui::SameLine();
  moved = ImGui::InputInt("z", &e.z) || moved;
  ImGui::PopItemWidth();
  const int side = std::max<int>(1, static_cast<int>(e.entities.size()));
  e.x = std::clamp(e.x, 0, side - 1);
  e.z = std::clamp(e.z, 0, side - 1);
  if (ImGui::Button("< Back")) {
    e.DecreaseIndex();
    moved = true;
  }
  ImGui::SameLine();
  if (ImGui::Button("Next >")) {
    e.IncreaseIndex();
    moved = true;
  }
  ImGui::SameLine();
  if (ImGui::Button("Read cell") || moved) {
    e.updateUiWithSelectedPosition();
    requirementText_ = IdsText(e.plantResourceIds);
  }
  ImGui::Checkbox("IncreaseIndexAfterCreate", &e.IncreaseIndexAfterCreate);
  ImGui::Checkbox("DecreaseIndexAfterRemove", &e.DecreaseIndexAfterRemove);
  ImGui::Checkbox("HighLightCurrentCell", &e.HighLightCurrentCell);
  ImGui::SameLine();
  ImGui::Checkbox("AutoExportWhenPlayClicked", &e.AutoExportWhenPlayClicked);
}

void MapEditorPanel::DrawEntitySection() {
  MapBuilderScript& e = *editor_;
  if (!ImGui::CollapsingHeader("Entity", ImGuiTreeNodeFlags_DefaultOpen)) return;
  ImGui::PushItemWidth(190);
  int current = 0;
  for (int i = 0; i < IM_ARRAYSIZE(kTypes); ++i)
    if (kTypes[i].type == e.entityType) current = i;
  if (ImGui::BeginCombo("entityType", kTypes[current].name)) {
    for (int i = 0; i < IM_ARRAYSIZE(kTypes); ++i)
      if (ImGui::Selectable(kTypes[i].name, i == current)) e.entityType = kTypes[i].type;
    ImGui::EndCombo();
  }
  int rotation = static_cast<int>(e.rotation);
  if (ImGui::Combo("rotation", &rotation, kRotations, IM_ARRAYSIZE(kRotations)))
    e.rotation = static_cast<PrefabRotations>(rotation);
  ImGui::Checkbox("hasIceLayer", &e.hasIceLayer);
  ImGui::InputInt("id (source kind)", &e.id);
  e.id = std::clamp(e.id, 0, 9);
  ImGui::InputInt("fruitCount", &e.fruitCount);
  e.fruitCount = std::clamp(e.fruitCount, 0, GameLevel::MAX_FRUIT_COUNT);
  if (ImGui::InputText("plantResourceIds", &requirementText_))
    e.plantResourceIds = ParseIds(requirementText_);
  if (ImGui::IsItemHovered())
    ImGui::SetTooltip("Light kinds 0-4, water kinds 10-19, separated by commas");
  ImGui::PopItemWidth();
  if (ImGui::Button("Build")) e.BuildObject();
  ImGui::SameLine();
  if (ImGui::Button("Remove")) e.Remove();
}

void MapEditorPanel::DrawImportExportSection() {
  MapBuilderScript& e = *editor_;
  if (!ImGui::CollapsingHeader("Import / export", ImGuiTreeNodeFlags_DefaultOpen)) return;
  ImGui::PushItemWidth(120);
  ImGui::InputInt("levelToImport", &e.levelToImport);
  ImGui::PopItemWidth();
  ImGui::TextUnformatted("jsonToImport (level JSON or text grid):");
  ImGui::InputTextMultiline("##json", &e.jsonToImport, {kPanelWidth - 16, 90});
  if (ImGui::Button("Import")) {
    e.ImportJson();
    if (mode_->IsEditing()) {
      mode_->Leave();
      mode_->Edit();
    }
  }
  ImGui::SameLine();
  if (ImGui::Button("Export")) e.Export();
  ImGui::SameLine();
  if (ImGui::Button("Paste"))
    e.jsonToImport = ImGui::GetClipboardText() ? ImGui::GetClipboardText() : "";
}

void MapEditorPanel::DrawChecks() {
  MapBuilderScript& e = *editor_;
  if (e.platform.empty() || !ImGui::CollapsingHeader("Level check", ImGuiTreeNodeFlags_DefaultOpen))
    return;
  const auto level = e.GetLevel();
  if (!level) return;
  const LevelValidator::Result result = LevelValidator::Check(*level);
  if (result.ok() && result.warnings.empty()) {
    ImGui::TextColored({0.5f, 0.9f, 0.5f, 1}, "The game can build and finish this level.");
  }
  ImGui::PushTextWrapPos(kPanelWidth);
  for (const std::string& line : result.errors)
    ImGui::TextColored({1, 0.45f, 0.4f, 1}, "%s", line.c_str());
  for (const std::string& line : result.warnings)
    ImGui::TextColored({0.95f, 0.8f, 0.35f, 1}, "%s", line.c_str());
  ImGui::PopTextWrapPos();
}

void MapEditorPanel::DrawEntityList() {
  GameController* controller = window_.controller();
  if (mode_->IsEditing() || !controller || !controller->sharedData ||
      !ImGui::CollapsingHeader("Entities in play"))
    return;
  if (ObjectVisibilityController* list = controller->objectList) {
    if (!list->IsShown() && ImGui::Button("Show the list on the board")) list->ShowObjectList();
    if (list->IsShown() && ImGui::Button("Close the list")) list->Close();
  }
  int row = 0;
  for (EntityController* entity : controller->sharedData->entityList) {
    if (!entity || !entity->node()) continue;
    engine::Node& object = *entity->node();
    bool shown = object.activeSelf();
    const std::string cell = entity->entityInfo ? std::to_string(entity->entityInfo->x) + "," +
                                                      std::to_string(entity->entityInfo->z)
                                                : std::string("?");
    ImGui::PushID(row++);
    if (ImGui::Checkbox("##shown", &shown)) object.setActive(shown);
    ImGui::SameLine();
    ImGui::Text("%-5s %s", cell.c_str(), object.name().c_str());
    ImGui::PopID();
  }
}

void MapEditorPanel::DrawLog() {
  if (log_.empty() || !ImGui::CollapsingHeader("Log", ImGuiTreeNodeFlags_DefaultOpen)) return;
  ImGui::PushTextWrapPos(kPanelWidth);
  for (const std::string& line : log_)
    ImGui::TextUnformatted(line.c_str());
  ImGui::PopTextWrapPos();
}

void MapEditorPanel::DrawCursor() {
  const engine::Camera* camera = window_.runtime().mainCamera();
  if (!camera || !editor_->goMapEditor || editor_->platform.empty()) return;
  const engine::Vec2 fb = window_.app().framebufferSize();
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  const float sx = display.x / std::max(fb.x, 1.0f), sy = display.y / std::max(fb.y, 1.0f);
  auto screen = [&](float cx, float cz) {
    const engine::Vec3 world =
        editor_->goMapEditor->transformPoint({cx, MapBuilderScript::PLATFORM_TOP + 0.02f, cz});
    const engine::Vec3 p = camera->worldToScreenPoint(world);
    return ImVec2{p.x * sx, (fb.y - p.y) * sy};
  };
  const auto x = static_cast<float>(editor_->x), z = static_cast<float>(editor_->z);
  const std::array<ImVec2, 4> corners = {screen(x - 0.5f, z - 0.5f), screen(x + 0.5f, z - 0.5f),
                                         screen(x + 0.5f, z + 0.5f), screen(x - 0.5f, z + 0.5f)};
  ImDrawList* draw = ImGui::GetBackgroundDrawList();
  draw->AddQuadFilled(corners[0], corners[1], corners[2], corners[3], IM_COL32(255, 220, 60, 60));
  draw->AddPolyline(corners.data(), 4, IM_COL32(255, 220, 60, 255), ImDrawFlags_Closed, 3);
}

void MapEditorPanel::HandleClick() {
  const ImGuiIO& io = ImGui::GetIO();
  // A tap, not the end of a drag that turned the board.
  if (io.WantCaptureMouse || !ImGui::IsMouseReleased(ImGuiMouseButton_Left)) return;
  const ImVec2 from = io.MouseClickedPos[ImGuiMouseButton_Left];
  if (std::abs(from.x - io.MousePos.x) + std::abs(from.y - io.MousePos.y) > 6) return;
  const engine::Camera* camera = window_.runtime().mainCamera();
  if (!camera) return;
  if (auto cell = editor_->CellAt(camera->screenPointToRay(window_.app().cursorPixels()))) {
    editor_->SelectCell(cell->first, cell->second);
    requirementText_ = IdsText(editor_->plantResourceIds);
  }
}

}  // namespace tarsel
