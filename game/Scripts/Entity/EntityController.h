#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/input/ListenerHandle.h"
#include "engine/scene/Behaviour.h"
#include "game/Scripts/GameController/BehaviourSlot.h"
#include "game/Scripts/GameController/FrameListenerList.h"

namespace engine {
class Node;
class Selectable;
}  // namespace engine

namespace tarsel {

class GameSharedData;
class MapEntity;
class RotationReceiver;
// Behaviours of the entity kinds and the shared controls, built elsewhere.
class BaseLiquidController;
class IceController;
class DirectionController;
class RotationController;
class PlantController;
class StarController;
class PrismController;
class WoodController;
class LensController;
class MirrorController;
class StoneController;

// The hub of one board entity: holds its level record and its behaviours,
// forwards the engine's frame and contact calls to them in a fixed order, and
// turns a tap on the entity into the movement or rotation arrows, or into a
// short refusal effect.
//
// Set-up order (the entity builder): add the controller, SetInitialParameters,
// fill the behaviour fields, OnEntityInitialized last.
class EntityController : public engine::Behaviour {
 public:
  // Sound keys of the sound player for a push and a turn.
  static constexpr int32_t SFX_KEY_OBJECT_ROTATE = 11;
  static constexpr int32_t SFX_KEY_STONE_MOVE = 17;
  static constexpr int32_t SFX_KEY_WOOD_MOVE = 20;
  // The easter egg's beam-up: seconds, then the height, scale and turn
  // (degrees about its own up axis) the entity reaches.
  static constexpr float DURATION_BEAM_UP = 4.5f;
  static constexpr float BEAM_UP_HEIGHT = 3.0f;
  static constexpr float BEAM_UP_SCALE = 0.2f;
  static constexpr float BEAM_UP_TURN = 90.0f;

  EntityController() = default;

  // Keeps the record (the level's own object, changed in place) and the play
  // state, shows the indicator of a source's resource and takes the flags.
  void SetInitialParameters(GameSharedData* sharedData, MapEntity* entityInfo);
  // Builds the listener list from the behaviour fields and hooks up selection.
  void OnEntityInitialized();

  // Tap handling. The select handler; a second tap on a selected entity
  // comes here again.
  void ShowDirectionOrRotation();
  void ShowDirections();
  void ShowRotations();
  // The deselect handler; also keeps at most one entity selected.
  void HideDirectionAndRotations();
  // The easter egg's animation: the wooden block burns without its sound
  // and rises, shrinks and turns into the saucer's beam.
  void BeamUp();

  // Not burning and moves left.
  bool IsSelectionAvailable() const;
  void SetSelectable(bool selectable) { isEntitySelectable = selectable; }
  bool CanBeMovedByPlayer() const { return canBeMovedByPlayer; }
  bool CanBeRotated() const { return canBeRotated; }

  // Writes the flag into the record; false (the layer has melted) also drops
  // the ice behaviour.
  void SetHasIceLayer(bool hasIceLayer);
  bool HasIceLayer() const;
  // Stores a cell into the record, truncated toward zero.
  void UpdatePosition(float x, float z);
  // Replaces the record.
  void Reset(MapEntity* entityInfo);

  // Fields, in the order the rest of the game knows them.
  MapEntity* entityInfo = nullptr;
  BehaviourSlot<BaseLiquidController> liquidController;
  BehaviourSlot<IceController> iceController;
  // The level's one movement and rotation control, on entities that may use them.
  DirectionController* directionController = nullptr;
  RotationController* rotationController = nullptr;
  GameSharedData* sharedData = nullptr;
  BehaviourSlot<PlantController> plantController;
  BehaviourSlot<StarController> starController;
  BehaviourSlot<PrismController> prismController;
  BehaviourSlot<WoodController> woodController;
  BehaviourSlot<LensController> lensController;
  BehaviourSlot<MirrorController> mirrorController;
  // The builder never makes one; the slot stays for the solver's stones.
  BehaviourSlot<StoneController> stoneController;
  // The behaviours that get the forwarded calls, in calling order.
  FrameListenerList frameListenerList;
  engine::Selectable* selectable = nullptr;
  // The light source or mirror behaviour, told about turns.
  RotationReceiver* rotationReceiver = nullptr;
  // False while the entity burns.
  bool isEntitySelectable = true;
  bool canBeMovedByPlayer = false;
  bool canBeRotated = false;
  int32_t sfxKeyMove = SFX_KEY_STONE_MOVE;
  int32_t sfxKeyRotate = SFX_KEY_OBJECT_ROTATE;

  // Contacts of the entity's own colliders and its children's come here.
  bool receivesContacts() const override { return true; }
  void onStart() override;
  void onUpdate() override;
  void onFixedUpdate() override;
  void onLateUpdate() override;
  void onContactBegin(const engine::Contact& contact) override;
  void onContactStay(const engine::Contact& contact) override;
  void onContactEnd(const engine::Contact& contact) override;

 protected:
  void onDestroy() override;

 private:
  // The play state, or nullptr once it is gone.
  GameSharedData* Shared() const;
  void HookUpSelection();
  // Deselects every selected object of the scene.
  void ClearSelection();
  // Replays the refusal effect at this entity.
  void PlayRefusalMarker();

  std::weak_ptr<void> sharedLifetime_;
  engine::ListenerHandle selectHandler_;
  engine::ListenerHandle deselectHandler_;
};

}  // namespace tarsel
