#pragma once

#include <memory>
#include <string_view>

namespace engine {
class Node;
class OpacityGroup;
}  // namespace engine

namespace tarsel {

class MenuSharedData;

// The agreement dialog ("MenuPolicy"): the privacy policy and the terms must
// be accepted before the first game. It has no close button.
class PolicyDialog {
 public:
  static constexpr std::string_view BTN_PRIVACY_POLICY = "BtnPrivacyPolicy";
  static constexpr std::string_view BTN_ACCEPT_POLICY = "BtnPolicyAccept";
  static constexpr std::string_view BTN_TERMS = "BtnTerms";

  PolicyDialog(engine::Node* tPolicyDialog, MenuSharedData* sharedData);

  // Stores the acceptance, then the navigator goes on to the menu.
  void OnAcceptClicked();
  // The landing page's Play hides while the agreement is shown.
  void Show();
  void Hide();

  engine::Node* tPolicyDialog = nullptr;
  MenuSharedData* sharedData = nullptr;
  engine::OpacityGroup* canvasGroup = nullptr;

 private:
  void SetLandingPlayVisible(bool visible);
  std::shared_ptr<bool> shown_ = std::make_shared<bool>(false);
};

}  // namespace tarsel
