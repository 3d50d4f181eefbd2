#pragma once

#include <string_view>

namespace tarsel {

// Texts shown to the player. "\n" is a line break the text boxes keep. The
// spelling slips ("puchased", "Opps!", "Couldn't Loaded") are what players
// have always seen; fix them together with the art, not here alone.
struct XStrings {
  static constexpr std::string_view TITLE_POLICY = "AGREEMENT";
  static constexpr std::string_view TITLE_SUCCESS = "SUCCESS";
  static constexpr std::string_view TITLE_FAILURE = "FAILURE!";
  static constexpr std::string_view MAIN_MENU_TITLE_SETTINGS = "SETTINGS";
  static constexpr std::string_view MAIN_MENU_TITLE_LEVEL_INFO = "PUZZLE INFO";
  static constexpr std::string_view MAIN_MENU_TITLE_NO_LIFE = "KEEP GOING!";
  static constexpr std::string_view MAIN_MENU_TITLE_MARKET = "MARKET";
  static constexpr std::string_view MAIN_MENU_TITLE_BOOST = "BOOST";
  static constexpr std::string_view TITLE_NO_LIVE = "GET MORE LIVES";
  static constexpr std::string_view TITLE_UPDATE = "UPDATE";
  static constexpr std::string_view TITLE_NO_MORE_LEVEL = "AWESOME";
  static constexpr std::string_view TITLE_CONFIRM_EXIT = "CONFIRM EXIT";
  static constexpr std::string_view TITLE_NO_CONNECTION = "Opps!";
  static constexpr std::string_view MESSAGE_REASON = "Reason: ";
  static constexpr std::string_view MESSAGE_UPDATE_SOFT =
      "There is an update available.\nWould you like to get it now?";
  static constexpr std::string_view MESSAGE_UPDATE_FORCE =
      "There is an important update.\nPlease take a brief time for update!";
  static constexpr std::string_view MESSAGE_NO_MORE_LEVEL =
      "Congratulations!\nYou've finished all available levels.\nWe'll notify you when there are "
      "new ones available!\nSit back & relax for a while!";
  static constexpr std::string_view MESSAGE_NO_CONNECTION = "There is no internet connection";
  // "$s0" is replaced by the number of coins.
  static constexpr std::string_view MESSAGE_PURCHASE_CURRENCIES = "You've puchased $s0 GOLDS";
  static constexpr std::string_view INFO_LIFE_EXIST = "You Already\nGot a Life!";
  static constexpr std::string_view INFO_AD_LOADING = "Ad Loading. . .";
  static constexpr std::string_view INFO_AD_LOAD_FAILED = "Ad Couldn't Loaded";
  static constexpr std::string_view INFO_AD_LOADED = "Ad Loaded";
  static constexpr std::string_view Solved = "Solved";
  static constexpr std::string_view Unsolved = "Unsolved";
  static constexpr std::string_view LetsGo = "Let's\nPlay!";
  static constexpr std::string_view LevelSolved = "Puzzle\nSolved!";
  static constexpr std::string_view LevelLocked = "Puzzle\nLocked!";
  static constexpr std::string_view ComingSoon = "Coming\nSoon!";
  static constexpr std::string_view CURRENCY = "GOLD";
  static constexpr std::string_view CURRENCIES = "GOLDS";
  static constexpr std::string_view OK = "OK";
  // Told once when the profile's folder refuses a save (full disk, read-only).
  static constexpr std::string_view TITLE_PROGRESS_NOT_SAVED = "Not saved";
  static constexpr std::string_view MESSAGE_PROGRESS_NOT_SAVED =
      "Your progress cannot be saved on this device. Play on, but it will be lost when the game "
      "closes.";
  static constexpr std::string_view MENU = "MENU";
};

}  // namespace tarsel
