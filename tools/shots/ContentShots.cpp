// Draws the built content with the engine itself, for the gallery: every background by day and
// by night with the game's pieces placed as the game scene places them, and every layout over a
// background. usage: content_shots <res-root> <out-dir>
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/engine.h"
#include "engine/render/LayerColor.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/UI.h"

using namespace engine;

namespace {

// The design size in points, in which everything below is placed, with y growing upwards from the
// bottom edge. The main pictures use one pixel per point, so their surface has this size too;
// shootBothSets scales it up.
constexpr int kW = 750, kH = 1334;

// An armature's file; one that does not load is said on the error stream.
void loadArmature(const std::string& file) {
  if (!ArmatureDataManager::getInstance()->addArmatureFileInfo(file))
    std::fprintf(stderr, "content_shots: the armature %s did not load\n", file.c_str());
}

// The sheets every shot draws from; a sheet that does not load counts as a failed shot.
int loadSheets() {
  // A failed sheet doesn't stop the others from loading. Both callers add the count to their
  // failures, so it ends in the exit status. It has to run before frameSprite, which finds its
  // frames by name among those loaded here.
  int failures = 0;
  for (const char* sheet : {"gametex.plist", "task/tasktex.plist", "task/rewardtex.plist"}) {
    if (SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet)) continue;
    std::fprintf(stderr, "content_shots: the sheet %s did not load\n", sheet);
    ++failures;
  }
  return failures;
}

// The position is in the parent's own points and z orders the sprite among the parent's children.
// When no sprite can be made for the frame, nothing is added and null comes back.
Sprite* frameSprite(Node* parent, const std::string& frame, float x, float y, int z = 0) {
  Sprite* s = Sprite::createWithSpriteFrameName(frame);
  if (!s) return nullptr;
  s->setPosition(Vec2(x, y));
  parent->addChild(s, z);
  return s;
}

// Like frameSprite, but from a picture file of its own, so it does not depend on loadSheets.
Sprite* fileSprite(Node* parent, const std::string& file, float x, float y, int z = 0) {
  Sprite* s = Sprite::create(file);
  if (!s) return nullptr;
  s->setPosition(Vec2(x, y));
  parent->addChild(s, z);
  return s;
}

// Runs a node's particle systems and armatures forward by `seconds`.
void advance(Node* node, float seconds) {
  // No director ticks in this program, so particles and armatures stand at their first instant
  // until stepped here. Steps of 1/60 s let them develop as they would frame by frame; 1.2 s takes
  // about 72 of them.
  for (float t = 0; t < seconds; t += 1.0f / 60) {
    // The walk uses its own stack and starts again from the node at each step. Children are read
    // after their parent's update, so nodes which that update adds are reached as well.
    std::vector<Node*> todo{node};
    while (!todo.empty()) {
      Node* n = todo.back();
      todo.pop_back();
      if (auto* p = dynamic_cast<ParticleSystem*>(n)) p->update(1.0f / 60);
      if (auto* a = dynamic_cast<Armature*>(n)) a->update(1.0f / 60);
      for (Node* c : n->getChildren()) todo.push_back(c);
    }
  }
}

// A full-screen picture as 256-point tiles: the software renderer maps one screen-sized quad wrongly.
void tiled(Node* root, const std::string& file, int z) {
  for (int y = 0; y < kH; y += 256)
    for (int x = 0; x < kW; x += 256) {
      // The last column and row are cut to what remains: 750 gives widths 256, 256 and 238, and
      // 1334 gives five heights of 256 and one of 54, so 18 tiles in all.
      const int w = std::min(256, kW - x), h = std::min(256, kH - y);
      Sprite* s = Sprite::create(file, Rect(x, y, w, h));
      if (!s) return;
      s->setAnchorPoint(Vec2(0, 0));
      // Rows are cut from the top of the picture while scene y runs upwards, so the bottom-left
      // corner is turned over: the first row (y 0, h 256) sits at 1078, the last (y 1280, h 54) at
      // 0.
      s->setPosition(Vec2(x, kH - y - h));
      root->addChild(s, z);
    }
}

// From back to front: the far picture at -10, stars at -9, clouds at -8 and the near picture at
// -5. All are negative so that pieces at z 0 and above stand in front. `d` is "d" or "n" and goes
// into the file names: folder 1 by day starts with bk/bkfold1/bk_d0.png.
void background(Node* root, int folder, const char* d, bool clouds) {
  const std::string base = "bk/bkfold" + std::to_string(folder) + "/";
  tiled(root, base + "bk_" + d + "0.png", -10);
  if (clouds) {
    const float ys[3] = {1180, 1040, 1230};
    for (int i = 0; i < 3; ++i)
      fileSprite(root, base + "cloud_" + d + std::to_string(i) + ".png", 100 + 334 * i, ys[i], -8);
  }
  // Wrapped in a std::string because == on two char pointers would compare addresses, not letters.
  if (std::string(d) == "n") {
    ParticleSystem* stars = ParticleSystem::create("particle/starsky.plist");
    if (stars) {
      stars->setPosition(Vec2(kW / 2.0f, 1000));
      root->addChild(stars, -9);
    }
  }
  tiled(root, base + "bk_" + d + "1.png", -5);
}

Node* layout(Node* root, const std::string& file, int z) {
  Node* ui = ui::LayoutLoader::createNode(file);
  root->addChild(ui, z);
  return ui;
}

// A moment of play: three boards (two with hoops and nets, one waiting for a hoop), the player
// aiming, a ball over the boards with its tail, the heads-up layouts and a combo note.
void gameScene(Node* root, int folder, const char* d, int player) {
  background(root, folder, d, true);
  layout(root, "res/GameLow.csb", -1);
  const float boardY[3] = {577, 770, 963};
  for (int k = 0; k < 3; ++k) {
    Sprite* panel = frameSprite(root, "basketpanel.png", 612, boardY[k], 2);
    const Vec2 c(88, 62);
    // The number of lit rows differs by board: none on board 0, three on board 1, two on board 2.
    // Each row is a pair 66 points either side of `c`, and rows are 36 apart, at y 26, 62 and 98.
    for (int level = 0; level < (k == 1 ? 3 : k); ++level)
      for (int side : {-1, 1})
        frameSprite(panel, "panelpow" + std::to_string(level) + ".png", c.x + 66 * side,
                    c.y + 36 * (level - 1), 1);
    if (k == 1) {
      ParticleSystem* glow = ParticleSystem::create("particle/panelpow.plist");
      glow->setPosition(c);
      panel->addChild(glow, -1);
    }
    // This board has no hoop yet, so the `continue` leaves out the net and the ring drawn below.
    if (k == 2) {
      frameSprite(panel, "basketline.png", 88, 28, 1);
      fileSprite(panel, std::string("animal/") + (d[0] == 'd' ? "animal1" : "animal0") + "_panel.png", 44,
                 140, -1);
      continue;
    }
    const float by = boardY[k] - 35;
    // Four strands 20 points apart, each of three pieces hung end to end. A piece is made at y 0
    // because its height is known only afterwards; it is then centred half its height below `y`,
    // and `y` drops by the full height for the next. Net (24) and ring (25) lie in front of the
    // ball (10).
    for (int i = 0; i < 4; ++i) {
      float y = by;
      for (int j = 0; j < 3; ++j) {
        Sprite* seg =
            frameSprite(root, j == 0 ? "basketnet0.png" : "basketnet1.png", 612 + 20 * i - 30, 0, 24);
        const float h = seg->getContentSize().height;
        seg->setPositionY(y - h / 2);
        y -= h;
      }
    }
    frameSprite(root, "basketcircle" + std::to_string(k) + ".png", 612, by, 25);
  }
  loadArmature("player/player" + std::to_string(player) + ".ExportJson");
  Armature* figure = Armature::create("player" + std::to_string(player));
  figure->setScale(0.9f);
  figure->setPosition(Vec2(200, 70));
  root->addChild(figure, 8);
  figure->getAnimation()->playWithIndex(1);
  // One pair of animals on each side, the right pair mirrored against the left. Within a pair, the
  // two are mirrored opposite ways, and the first has the higher z, so it is drawn in front where
  // they overlap.
  for (int s = 0; s < 2; ++s) {
    loadArmature(d[0] == 'd' ? "animal/animal1.ExportJson" : "animal/animal0.ExportJson");
    Armature* pet = Armature::create(d[0] == 'd' ? "animal1" : "animal0");
    pet->setPosition(Vec2(s ? 470 : 60, 150));
    pet->setScaleX(s ? 1 : -1);
    root->addChild(pet, 1);
    pet->getAnimation()->playWithIndex(s ? 1 : 0);
    loadArmature("animal/animal" + std::to_string(2 + s) + ".ExportJson");
    Armature* kid = Armature::create("animal" + std::to_string(2 + s));
    kid->setPosition(Vec2(s ? 395 : 130, 150));
    kid->setScaleX(s ? -1 : 1);
    root->addChild(kid);
    kid->getAnimation()->playWithIndex(1 + s);
  }
  Node* line = Node::create();
  root->addChild(line, 10);
  for (int i = 0; i < 9; ++i) {
    // `t` runs from 0 to 1 along a parabola: the dots start at (205, 305), pass (355, 500) at t =
    // 0.5 and end at (505, 485), just past the top. The last three also carry the line-over
    // particles.
    const float t = i / 8.0f;
    Sprite* dot = frameSprite(line, "linepoint.png", 205 + 300 * t, 305 + 600 * t - 420 * t * t);
    if (i > 5) {
      ParticleSystem* over = ParticleSystem::create("particle/lineover.plist");
      over->setPosition(Vec2(12, 12));
      dot->addChild(over);
    }
  }
  Sprite* ball = frameSprite(root, "basketball.png", 470, 900, 10);
  ParticleSystem* tail = ParticleSystem::create("particle/balltail" + std::to_string(player) + ".plist");
  tail->setPosition(Vec2(21, 21));
  ball->addChild(tail, -1);
  Sprite* arrow = frameSprite(root, "windarrow.png", 622, 1100, -2);
  arrow->setAnchorPoint(Vec2(0.78f, 0.5f));
  for (int i = 0; i < 3; ++i)
    frameSprite(arrow, "windtriangle" + std::to_string(i) + ".png", 28 + 30 * i, 54);
  Node* high = layout(root, "res/GameHigh.csb", 30);
  // Kinds of the two task icons. They hang on the heads-up layout at z -1, behind its other parts
  // with a higher z, the second 116 points below the first.
  const int kinds[2] = {0, 6};
  for (int i = 0; i < 2; ++i) {
    Sprite* icon = frameSprite(high, "taskbound.png", 42, 1185 - 116 * i, -1);
    frameSprite(icon, "task" + std::to_string(kinds[i]) + "_icon.png", 40, 41, 1);
    Label* count = Label::createWithBMFont("res/font/cheertext.fnt", i ? "2" : "17");
    count->setPosition(Vec2(40, 86));
    count->setScale(0.5f);
    icon->addChild(count, 1);
  }
  Sprite* note = frameSprite(root, "notebk.png", kW * 0.5f, kH * 0.6f, 80);
  frameSprite(note, "notecombo2.png", 275, 40);
  frameSprite(note, "notegold2.png", 475, 40);
  // 770 - 35 is the hoop height of the middle board, as `by` above; the score note goes 30 over it
  // and the gold note 20 under it.
  frameSprite(root, "plusscore_3.png", 612, 770 - 35 + 30, 80);
  frameSprite(root, "plusgold_1.png", 612, 770 - 35 - 20, 80);
  // Comes last, since only particles and armatures already attached to the root are stepped.
  advance(root, 1.2f);
}

// A popup layout over the scene, darkened as the popups darken what lies beneath.
void popup(Node* root, const std::string& file, int folder, const char* d) {
  background(root, folder, d, true);
  // Sits at z 0, between the background's negative levels and the layout at 1. An alpha of 150 out
  // of 255 leaves about 41% of the background's brightness.
  root->addChild(LayerColor::create(Color4B(0, 0, 0, 150), kW, kH), 0);
  Node* ui = layout(root, file, 1);
  // What the screens add to their plates: the badge and the player's icon.
  for (const char* holder : {"Sprite_Mask"}) {
    Node* mask = ui::LayoutLoader::findNodeByName(ui, holder);
    // Not every layout needs to have this plate; one without it is drawn as it is.
    if (!mask) continue;
    mask->setLocalZOrder(5);
    frameSprite(mask, "appellation4.png", 264, 70);
    // Added to the plate's parent rather than to the plate, hence the offsets from the plate's
    // position. With z 2 against the plate's 5 it is drawn behind the plate.
    fileSprite(mask->getParent(), "player/player1_icon.png", mask->getPositionX() + 20,
               mask->getPositionY() + 120, 2);
  }
  if (file == "res/Shop.csb") {
    Node* rowPanel = ui::LayoutLoader::findNodeByName(ui, "Panel_1");
    if (rowPanel) rowPanel->setVisible(false);
  }
  advance(root, 1.0f);
}

// The level icons with their rings: a level ahead darkened, the arrow beside the next one.
void ladderIcon(Node* root, int level, int current, float x, float y) {
  // Indexed by level, 0 to 14. A non-zero entry is the player whose picture the icon shows; the
  // others share one icon per three levels. Level 3 gives taskbt_player1.png, level 4 gives
  // taskbt1.png.
  const int rewards[] = {0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0, 4, 0, 0};
  const std::string icon = rewards[level] ? "taskbt_player" + std::to_string(rewards[level]) + ".png"
                                          : "taskbt" + std::to_string(level / 3) + ".png";
  Sprite* s = frameSprite(root, icon, x, y);
  // The current level itself keeps its full colour. The ring is a sibling of the icon, not a
  // child, so this tint is not set on it.
  if (level > current) s->setColor(Color3B(100, 100, 100));
  frameSprite(root, "appellation" + std::to_string(level) + "_circle.png", x, y, 1);
}

void arrow(Node* root, float x, float y) {
  for (int k = 0; k < 3; ++k)
    frameSprite(root, "taskarrow" + std::to_string(k) + ".png", x - 22 + 22 * k, y, 5);
}

// The task panel: four bars, three holding tasks (one done).
void taskPanel(Node* root, float x, float y) {
  ui::ImageView* panel = ui::ImageView::create("task/taskpanelpart.png");
  // Nine-slice drawing lets the picture fill 680 x 580 without stretching its corners.
  panel->setScale9Enabled(true);
  panel->setCapInsets(Rect(50, 50, 0, 0));
  panel->setContentSize(Size(680, 580));
  panel->setPosition(Vec2(x, y));
  root->addChild(panel);
  const char* texts[] = {"Score 30 points\nin a game", "Play 1 final\nshot", "Sink 1 trick\nbasket"};
  const int kinds[] = {0, 4, 8};
  for (int i = 0; i < 4; ++i) {
    Sprite* bar = frameSprite(panel, "taskpanelbar.png", 340, 482 - 128 * i, 1);
    // The empty fourth bar has to leave here: `texts` and `kinds` hold only three entries.
    if (i == 3) continue;
    Sprite* bound = frameSprite(bar, "taskbound.png", 60, 55);
    frameSprite(bound, "task" + std::to_string(kinds[i]) + "_icon.png", 40, 41);
    Label* count = Label::createWithBMFont("res/font/cheertext.fnt", i == 1 ? "1" : "12");
    count->setPosition(Vec2(40, 86));
    count->setScale(0.5f);
    bound->addChild(count, 1);
    Label* text = Label::createWithSystemFont(texts[i], "Arial", 36);
    text->setAnchorPoint(Vec2(0, 0.5f));
    text->setPosition(Vec2(170, 54));
    text->setColor(Color3B(0, 0, 0));
    bar->addChild(text, 2);
    frameSprite(bar, "taskbox.png", 562, 54, 2);
    if (i == 1) frameSprite(bar, "tasksign.png", 562, 54, 5);
  }
}

void tasks(Node* root) {
  background(root, 3, "d", true);
  root->addChild(LayerColor::create(Color4B(0, 0, 0, 150), kW, kH), 0);
  Node* layer = Node::create();
  root->addChild(layer, 1);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 5; ++j) {
      // Levels run left to right, then down, five to a row. With 2 as the current level, 3 and
      // above are dark, and the arrow goes 71 points left of level 3, about midway between it and
      // level 2.
      const int n = 5 * i + j;
      ladderIcon(layer, n, 2, kW * 0.5f + 138 * (j - 2), 1170 - 150 * i);
      if (n == 3) arrow(layer, kW * 0.5f + 138 * (j - 2) - 71, 1170 - 150 * i);
    }
  taskPanel(layer, kW * 0.5f, 472);
  fileSprite(layer, "res/common/backbt.png", kW * 0.5f, 100);
}

void pause(Node* root) {
  background(root, 4, "n", true);
  // The task panel and level icons below share z 0 with this layer, so only being added after it
  // puts them on top.
  root->addChild(LayerColor::create(Color4B(0, 0, 0, 150), kW, kH), 0);
  fileSprite(root, "res/res_ch/title.png", 375, 1124, 1);
  taskPanel(root, kW * 0.5f, 472);
  ladderIcon(root, 6, 6, 375 - 160, 838);
  ladderIcon(root, 7, 6, 375 + 160, 838);
  arrow(root, 375, 838);
  fileSprite(root, "homebt.png", 170, 100, 1);
  fileSprite(root, "res/common/backbt.png", 375, 100, 1);
}

void reward(Node* root) {
  background(root, 5, "d", true);
  root->addChild(LayerColor::create(Color4B(0, 0, 0, 150), kW, kH), 0);
  // The parts are children of this plate and stack by z from 1 to 5: light, icon, ring, mask,
  // text. The icon and ring are those ladderIcon picks for level 6.
  Sprite* bk = frameSprite(root, "rewardbk.png", kW * 0.5f, kH * 0.6f, 2);
  frameSprite(bk, "rewardlight.png", 97, 110, 1)->setRotation(20);
  frameSprite(bk, "taskbt_player2.png", 97, 110, 2);
  frameSprite(bk, "appellation6_circle.png", 97, 110, 3);
  frameSprite(bk, "rewardmask.png", 97, 0, 4);
  frameSprite(bk, "rewardtext.png", 97, 0, 5);
  fileSprite(root, "res/common/backbt.png", 375, 100, 1);
}

// The software renderer draws straight into the surface, so the pixels can be written as they are
// once the renderer has been flushed.
bool save(SDL_Surface* surface, const std::string& path) {
  if (IMG_SavePNG(surface, path.c_str()) != 0) {
    std::fprintf(stderr, "content_shots: cannot write %s: %s\n", path.c_str(), IMG_GetError());
    return false;
  }
  return true;
}

// The first game scene in a 1080 x 1920 window, drawn from the 1x set and from the 2x set
// (sharp_1x.png, sharp_2x.png): the pictures a big screen shows, before and after.
int shootBothSets(const std::string& out) {
  constexpr int kWide = 1080, kHigh = 1920;
  // The smaller ratio keeps the whole design in view: 1080 / 750 is 1.44 and 1920 / 1334 about
  // 1.439, so height decides. The picture is then about 1079.5 pixels wide, and `tx` centres it
  // with roughly a quarter pixel on each side.
  const float pixelsPerPoint = std::min(float(kWide) / kW, float(kHigh) / kH);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWide, kHigh, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  int failures = 0;
  {
    auto renderer = std::make_unique<Renderer>(sdl);
    AffineTransform toPixels;
    toPixels.a = pixelsPerPoint;
    toPixels.d = -pixelsPerPoint;
    toPixels.tx = (kWide - kW * pixelsPerPoint) / 2;
    toPixels.ty = kHigh - (kHigh - kH * pixelsPerPoint) / 2;
    renderer->setDesignToPixel(toPixels);
    for (int scale : {1, 2}) {
      // The scale is chosen before the sheets, pictures and armatures of this pass are asked for.
      FileUtils::getInstance()->chooseContentScale(float(scale));
      failures += loadSheets();
      RefPtr<Node> root(Node::create());
      gameScene(root.get(), 1, "d", 0);
      renderer->clear(Color4B(0, 0, 0, 255));
      root->visit(renderer.get(), AffineTransform::IDENTITY);
      renderer->flush();
      if (!save(surface, out + "sharp_" + std::to_string(scale) + "x.png")) ++failures;
      // Dropped here because the RefPtr would otherwise hold the tree until the end of the pass,
      // beyond the clearing of the pool. The armature data goes too, so the next pass loads it
      // anew at its own scale.
      root = nullptr;
      ArmatureDataManager::destroyInstance();
      AutoreleasePool::getInstance().clear();
    }
    FileUtils::getInstance()->chooseContentScale(1);
  }
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(surface);
  return failures;
}

}  // namespace

// Sets up an off-screen surface and the resource paths, then builds, draws and saves one scene
// after another. A failed sheet or picture is counted and the run goes on; the exit status is 2
// for wrong arguments, 1 after any counted failure and 0 otherwise.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: content_shots <res-root> <out-dir>\n");
    return 2;
  }
  const std::string out = std::string(argv[2]) + "/";
  SDL_Init(SDL_INIT_VIDEO);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  int failures = 0;
  {
    // The enclosing block ends the Renderer's life before the SDL renderer it was given is
    // destroyed.
    auto renderer = std::make_unique<Renderer>(sdl);
    AffineTransform flip;
    // Turns y over, since SDL counts pixels down from the top: point y 0 maps to 1334 and point y
    // 1334 to 0.
    flip.d = -1;
    flip.ty = kH;
    renderer->setDesignToPixel(flip);
    FileUtils::getInstance()->setResourceRoot(argv[1]);
    FileUtils::getInstance()->addSearchPath("res");
    failures += loadSheets();

    // Each picture gets a fresh root, but all share one surface, so it is cleared first or the
    // last picture would show through. `build` is run before the call returns, which is why the
    // callers may capture their loop variables by reference.
    auto shoot = [&](const std::string& name, const std::function<void(Node*)>& build) {
      RefPtr<Node> root(Node::create());
      build(root.get());
      renderer->clear(Color4B(0, 0, 0, 255));
      root->visit(renderer.get(), AffineTransform::IDENTITY);
      renderer->flush();
      if (!save(surface, out + name + ".png")) ++failures;
      AutoreleasePool::getInstance().clear();
    };
    // Counts the scenes so that the five players take turns: folder 1 has player 0 by day and 1 by
    // night, folder 3 has 4 and then 0. Over ten scenes each appears twice.
    int k = 0;
    for (int folder = 1; folder <= 5; ++folder)
      for (const char* d : {"d", "n"})
        shoot("scene_" + std::to_string(folder) + d, [&](Node* r) { gameScene(r, folder, d, k++ % 5); });
    const char* popups[] = {"Cover",  "Shop",     "Present", "Present1", "Help",
                            "Revive", "GameOver", "Share",   "About"};
    int i = 0;
    for (const char* p : popups) {
      // Read before `i` is raised on the next line. Folders cycle through 1 to 5 while day and
      // night alternate: Cover gets folder 1 by day, Shop folder 2 by night, Revive folder 1 by
      // night.
      const int folder = 1 + i % 5;
      const char* d = i++ % 2 ? "n" : "d";
      shoot(std::string("screen_") + p,
            [&](Node* r) { popup(r, std::string("res/") + p + ".csb", folder, d); });
    }
    shoot("screen_Tasks", tasks);
    shoot("screen_Pause", pause);
    shoot("screen_Reward", reward);
    // Kept after the other pictures because it switches the content scale and discards the loaded
    // armatures.
    failures += shootBothSets(out);
    // The shared caches and the pool are emptied while the SDL renderer still exists, as textures
    // belong to the renderer that made them.
    ArmatureDataManager::destroyInstance();
    SpriteFrameCache::destroyInstance();
    AutoreleasePool::getInstance().clear();
  }
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(surface);
  SDL_Quit();
  return failures ? 1 : 0;
}
