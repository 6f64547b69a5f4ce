/*
 * Draws the ship improvement screen one frame at a time and reports through UpgradeDone that the
 * player has finished with it. UpgradeFrame only sets that flag, so OpenUpgradeScreen has to clear
 * it before the first frame. A frame is painted from back to front, with the key polls in between,
 * and is flipped at the end.
 */
#include "game/upgrade.h"

#include "base/clock.h"
#include "game/display.h"
#include "game/frame.h"
#include "game/view.h"
#include "base/state.h"
#include "gfx/font.h"
#include "gfx/vexlin.h"
#include "world/stars.h"

namespace {

struct Panel {
  const char *label;
  int32_t labelX, labelY;
  int32_t x1, y1, x2, y2;
};
const Panel Panels[] = {
    {"SHIP CONTROL", 40, 125, 40, 140, 760, 240},
    {"WEAPON CONTROL", 40, 255, 40, 270, 760, 370},
    // Stops short of the last box, which stands on its own.
    {"ENERGY CONTROL", 40, 385, 40, 400, 510, 500},
};

constexpr int32_t BoxColumns = 3;
constexpr int32_t BoxCount = 9;
constexpr int32_t BoxWidth = 200;
constexpr int32_t BoxHeight = 80;
const char *const BoxLabels[BoxCount] = {
    "MAX SPEED",  "ACCELERATION", "TURNSPEED",  "RELOAD TIME", "WEAPONPOWER",
    "BONUSWEAPON", "MAX ENERGY",  "GENERATOR", "GET READY",
};
// Box 9, "GET READY", is the selected box in every frame: the cursor keys
// do not move the selection yet.
constexpr int32_t SelectedBox = 8;
// The cursor keys are looked at on every seventh frame only.
constexpr int32_t InputDelayFrames = 6;

// Boxes fill rows of three: box 8 is column 2, row 2, so its corner is (550, 410), right of the
// last panel's edge at 510.
int32_t BoxX(int32_t box) { return 50 + 250 * (box % BoxColumns); }
int32_t BoxY(int32_t box) { return 150 + 130 * (box / BoxColumns); }

void DrawWhiteText(std::string_view text, int32_t x, int32_t y, int32_t w, int32_t h) {
  DrawText(text, x, y, w, h, 1.0f, 1.0f, 1.0f, 1.0f);
}

void DrawDriftingStars() {
  SetWorldView();
  UpdateStars();
  // Drops the view's shift and turn, so that the status bar and panels drawn next stay upright.
  VXPlotterReset();
}

void DrawHeading() {
  DrawWhiteText("SHIP IMPROVEMENT", 40, 50, 16, 20);
  DrawWhiteText("YOUR SPACECREDITS:", 370, 50, 10, 10);
  // The returned view points into this buffer, which must live until the text is drawn.
  char credits[NumberTextRoom];
  DrawWhiteText(LabelAndNumber(credits, "", Credits), 370, 80, 20, 20);
}

void DrawPanels() {
  for (const Panel &panel : Panels) {
    DrawText(panel.label, panel.labelX, panel.labelY, 10, 10, 0.6f, 0.4f, 0.5f, 1.0f);
    VXBar2d(panel.x1, panel.y1, panel.x2, panel.y2, 0.6f, 0.4f, 0.5f, 1.0f);
  }
}

void DrawBoxes() {
  VXAlphaMaskBlendOn();
  for (int32_t box = 0; box < BoxCount; box++) {
    VXBox2D(BoxX(box), BoxY(box), BoxWidth, BoxHeight, 0.5f, 0.3f, 0.4f, 0.5f);
  }
  VXAlphaMaskBlendOff();
  // Labels wait for a second loop, so that blending is switched once for all boxes and is off
  // before their text.
  for (int32_t box = 0; box < BoxCount; box++) {
    DrawWhiteText(BoxLabels[box], BoxX(box) + 10, BoxY(box) + 10, 10, 10);
  }
}

// Each test still takes an event from the queue, though nothing moves yet.
void PaceCursorKeys() {
  // From 0, six calls count 1 to 6 and return; the seventh reaches 7, starts over at 0 and polls.
  UpgradeInputDelay += 1;
  if (UpgradeInputDelay <= InputDelayFrames) return;
  UpgradeInputDelay = 0;
  PollKeyDown(SDLK_LEFT);
  PollKeyDown(SDLK_RIGHT);
  PollKeyDown(SDLK_UP);
  PollKeyDown(SDLK_DOWN);
}

void DrawSelection() {
  VXLineSize(3.0f);
  // Polled in every frame, outside the pacing of the cursor keys.
  if (PollKeyDown(SDLK_RETURN) == PollMatched) UpgradeDone = 1;
  VXShadowBorder2D(BoxX(SelectedBox), BoxY(SelectedBox), BoxWidth, BoxHeight,
                   0.6f, 0.4f, 0.5f, 0.4f, 0.2f, 0.3f, 1.0f);
  VXLineSize(1.0f);
}

}  // namespace

void OpenUpgradeScreen() { UpgradeDone = 0; }

void UpgradeFrame() {
  TimingStep();
  DrawBackground();
  DrawDriftingStars();
  DrawStatusBar();
  DrawHeading();
  DrawPanels();
  DrawBoxes();
  PaceCursorKeys();
  DrawSelection();
  DrawWhiteText("USE CURSORKEYS TO SELECT - RETURN FOR CHOOSE", 10, 560, 10, 10);
  DrawWhiteText("NOT FINISHED NOW- HIT RETURN", 10, 580, 10, 10);
  // A match here or on Return does not cut the frame short: it is still flipped.
  if (PollMouseUp(SDL_BUTTON_MIDDLE) == PollMatched) UpgradeDone = 1;
  FlipDisplay();
  SleepMilliseconds(1);
}
