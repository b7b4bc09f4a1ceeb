#pragma once

// The groups of menu pictures and the screen layout they are drawn for. Positions are where the
// game places each picture on the 800 x 600 screen; sizes are chosen so that buttons, captions
// and the texts the game draws on top fit each other.

#include <string>
#include <vector>

#include "media/picture_item.h"

namespace velbrix::datagen::menu {

// Main menu buttons: six, sliding in to x = 544 at y = 115, 176, 237, 300, 362, 410. The plate
// starts kMainButtonInset pixels into its picture, leaving room on its left for the screens'
// panels, which run in under the button column's edge.
inline constexpr int kMainButtonX = 544;
inline constexpr int kMainButtonWidth = 236;
inline constexpr int kMainButtonHeight = 44;
inline constexpr int kMainButtonInset = 18;

// Top and bottom panels of the main menu (the slide-in takes 60 frames for both).
inline constexpr int kUpPanelHeight = 105;
inline constexpr int kDownPanelWidth = 560;
inline constexpr int kDownPanelHeight = 70;

// The caption naming the highlighted main-menu button, at (31, 190).
inline constexpr int kCaptionX = 31;
inline constexpr int kCaptionY = 190;
inline constexpr int kCaptionWidth = 490;
inline constexpr int kCaptionHeight = 170;

// The panels of the screens drawn over the menu, all at (31, 115): a frame of kPanelFrame pixels
// round the dark area the game writes on, and under it, from kPanelTrayY down, the tray of the
// two buttons. The help pages' longest lines end at x 543.
inline constexpr int kPanelX = 31;
inline constexpr int kPanelY = 115;
inline constexpr int kPanelWidth = 526;
inline constexpr int kPanelHeight = 360;
inline constexpr int kPanelFrame = 7;
inline constexpr int kPanelTrayY = 296;
// Their two buttons at (31, 418) and (377, 418).
inline constexpr int kPanelButtonWidth = 160;
inline constexpr int kPanelButtonHeight = 40;

// Options rows: captions at (31, 150 + 49 i), their buttons at (32, 148 + 50 i).
inline constexpr int kOptionX = 31;
inline constexpr int kOptionY[4] = {150, 199, 248, 297};
inline constexpr int kOptionWidth = 500;
inline constexpr int kOptionHeight = 46;
// The text field in the last row ("Options4"), in the row's picture: the game writes the typed
// text in 20 point bold with the top of its line at 6 pixels down the row, 193 in.
inline constexpr int kFieldX = 186;
inline constexpr int kFieldY = 5;
inline constexpr int kFieldWidth = kOptionWidth - 196;
inline constexpr int kFieldHeight = 36;
inline constexpr int kOptionButtonWidth = 500;
inline constexpr int kOptionButtonHeight = 49;

// Car selection cards at y = 230, x = 40, 164, 288, 413.
inline constexpr int kCarCardWidth = 118;
inline constexpr int kCarCardHeight = 200;

// The dialog window at (192, 180); texts centred on x = 399; Yes at (322, 391), No at (432, 391).
inline constexpr int kWindowX = 192;
inline constexpr int kWindowY = 180;
inline constexpr int kWindowWidth = 415;
inline constexpr int kWindowHeight = 262;
// The light area of the window the questions are written on, in the window's picture.
inline constexpr int kWindowTextX = 14;
inline constexpr int kWindowTextY = 48;
inline constexpr int kWindowTextWidth = kWindowWidth - 2 * kWindowTextX;
inline constexpr int kWindowTextHeight = 152;
inline constexpr int kYesNoWidth = 45;
inline constexpr int kYesNoHeight = 32;

// What the positions above demand of the sizes.
static_assert(kMainButtonHeight < 410 - 362, "the two lowest main-menu buttons would overlap");
static_assert(544 + kMainButtonWidth <= 800, "main-menu buttons must end on the screen");
static_assert(kUpPanelHeight < 115, "the top panel must clear the first button");
static_assert(kCaptionY + kCaptionHeight <= 600 - kDownPanelHeight, "caption over bottom panel");
static_assert(kCaptionX + kCaptionWidth < kMainButtonX, "the caption must clear the buttons");
static_assert(377 + kPanelButtonWidth <= kPanelX + kPanelWidth, "panel button outside panel");
static_assert(418 + kPanelButtonHeight <= kPanelY + kPanelHeight, "panel button below panel");
static_assert(kPanelX + kPanelWidth < kMainButtonX + kMainButtonInset,
              "screen panels must clear the main-menu buttons' plates");
static_assert(kFieldY + kFieldHeight < kOptionHeight, "the text field must end inside its row");
static_assert(kOptionHeight <= 49 && kOptionButtonHeight <= 50, "options rows would overlap");
static_assert(kCarCardWidth < 124 && 413 + kCarCardWidth <= kPanelX + kPanelWidth,
              "car cards would overlap or leave the panel");
static_assert(2 * kWindowX + kWindowWidth == 799, "the window is centred on x = 399.5");
static_assert(322 + kYesNoWidth < 432 && 432 + kYesNoWidth <= kWindowX + kWindowWidth,
              "Yes and No must sit side by side inside the window");
static_assert(391 + kYesNoHeight <= kWindowY + kWindowHeight, "Yes and No below the window");

std::vector<TPictureCollectionItem> MakeMainMenuPictures();  // backdrop, panels
std::vector<TPictureCollectionItem> MakeMainMenuCaptions();  // NullCaption, StartC .. ExitC
std::vector<TPictureCollectionItem> MakeMainMenuButtons();   // MM_1_A .. MM_6_I
std::vector<TPictureCollectionItem> MakeDialogPictures();    // Window, YesButton, NoButton
// The question window alone, for the race pictures too: the race's dialogs look the same.
TPictureCollectionItem MakeDialogWindow();
std::vector<TPictureCollectionItem> MakeOptionsPictures();      // options screen and Cursor
std::vector<TPictureCollectionItem> MakeInformationPictures();  // high scores, help, cars

}  // namespace velbrix::datagen::menu
