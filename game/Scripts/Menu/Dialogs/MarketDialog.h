#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Liveness.h"

namespace engine {
class InAppStore;
class Node;
class OpacityGroup;
}  // namespace engine

namespace tarsel {

class ChildMenuListener;
class MarketController;
class MarketUiItem;
class PlayerController;
class SfxHelper;

// The market dialog ("MenuMarket"): six coin packs bought through the
// platform's store. It starts the store when it is built, so the rows are
// usually ready before the player opens it; until then "Content" stays
// hidden. Every outcome closes the market and tells it in a message.
class MarketDialog {
 public:
  static constexpr std::string_view GO_SCROLL = "Scroll View";
  static constexpr std::string_view GO_MENU_MARKET_CONTENT = "Content";

  // `store` null: the platform's store.
  MarketDialog(engine::Node* tMenu, PlayerController& playerController, engine::Node* canvas,
               SfxHelper* sfx, ChildMenuListener* childMenuListener,
               engine::InAppStore* store = nullptr);
  ~MarketDialog();
  MarketDialog(const MarketDialog&) = delete;
  MarketDialog& operator=(const MarketDialog&) = delete;

  void Show();
  void Hide();

  MarketController& Market() { return *market_; }
  const std::vector<std::unique_ptr<MarketUiItem>>& Rows() const { return marketMenuUiItems; }

  engine::Node* tMenu = nullptr;
  engine::Node* scrollView = nullptr;
  ChildMenuListener* childMenuListener = nullptr;
  engine::Node* tMarketContent = nullptr;
  // Index = request id.
  std::vector<std::unique_ptr<MarketUiItem>> marketMenuUiItems;
  engine::OpacityGroup* canvasGroup = nullptr;
  engine::Node* canvas = nullptr;
  PlayerController* playerController = nullptr;
  SfxHelper* sfxHelper = nullptr;

 private:
  void Init(engine::Node* dialog, engine::InAppStore& store);
  void OnRowsReady();

  std::unique_ptr<MarketController> market_;
  engine::Liveness alive_;
};

}  // namespace tarsel
