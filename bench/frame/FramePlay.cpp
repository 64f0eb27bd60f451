// The watched run: the game's own application on the desktop runner, headless, with the self-player.
#include "FramePlay.h"

#include <sys/resource.h>

#include <memory>

#include "AutoPlayer.h"
#include "BSKCoverLayer.h"
#include "BSKGameOverLayer.h"
#include "BSKGameReviveLayer.h"
#include "BSKPauseLayer.h"
#include "GameApp.h"
#include "GameTool.h"
#include "ProcStatus.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/DesktopRunner.h"
#include "engine/platform/DesktopView.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace {

using benchkit::statusKb;

const char* kindOf(engine::Scene* running) {
  bool popup = false, cover = false;
  for (engine::Node* child : running->getChildren()) {
    if (dynamic_cast<BSKCoverLayer*>(child) && child->isVisible()) cover = true;
    if (dynamic_cast<BSKGameReviveLayer*>(child) || dynamic_cast<BSKGameOverLayer*>(child) ||
        dynamic_cast<BSKPauseLayer*>(child))
      popup = true;
  }
  return cover ? "cover" : popup ? "popup" : "game";
}

constexpr size_t kFramesPerGameBound = 30000;  // a game lasts a few thousand frames

// A recorded frame kept for replay after the run. Its pictures from files are held by name, not by
// reference: held, an earlier game's background would stay in memory and show as growth.
struct KeptFrame {
  std::vector<engine::RecordedDraw> draws;
  std::vector<std::string> pictures;  // by draw; "" where the draw keeps its texture (text, plain colour)
};

KeptFrame keep(std::vector<engine::RecordedDraw> draws) {
  KeptFrame kept{std::move(draws), {}};
  for (engine::RecordedDraw& draw : kept.draws) {
    const bool fromFile = draw.texture && !draw.texture->getPath().empty();
    kept.pictures.push_back(fromFile ? draw.texture->getPath() : std::string());
    if (fromFile) draw.texture.reset();
  }
  return kept;
}

// The frame's draws with their pictures loaded again.
std::vector<engine::RecordedDraw> restore(KeptFrame kept) {
  for (size_t i = 0; i < kept.draws.size(); ++i) {
    if (!kept.pictures[i].empty())
      kept.draws[i].texture = engine::TextureCache::getInstance()->addImage(kept.pictures[i]);
  }
  return std::move(kept.draws);
}

// Looks at every tick from inside the run, as the self-player does.
class FrameWatcher {
 public:
  FrameWatcher(PlayReport& report, const AutoPlayer& player, int games)
      : report_(report), player_(player), games_(games) {
    // Room for every frame, touched now, so that the watcher's own records do not show as growth in memory.
    report_.frames.assign(size_t(games) * kFramesPerGameBound, FrameTiming{});
    report_.frames.clear();
    report_.rssAtGameOverKb.reserve(size_t(games));
    engine::Director::getInstance()->getScheduler()->scheduleUpdate(this, 1, false,
                                                                    [this](float) { update(); });
  }
  ~FrameWatcher() {
    if (engine::Director* director = engine::Director::getInstanceIfExists())
      director->getScheduler()->unscheduleUpdate(this);
  }

  // The busiest frame of each kind, its pictures loaded again (after the run).
  void restoreBusiest() {
    for (auto& [kind, frame] : busiest_) report_.busiest[kind] = restore(std::move(frame));
    busiest_.clear();
  }

 private:
  void update() {
    engine::Director* director = engine::Director::getInstance();
    engine::Renderer* renderer = nullptr;
    if (auto* view = dynamic_cast<engine::DesktopView*>(director->getView())) renderer = view->getRenderer();
    if (recording_) {
      // The frame just drawn was recorded: keep it if it is the busiest of its kind, and leave its time out.
      if (renderer) renderer->setRecording(nullptr);
      KeptFrame& best = busiest_[recordedKind_];
      if (recorded_.size() > best.draws.size()) best = keep(std::move(recorded_));
      recorded_.clear();
      recording_ = false;
    } else if (director->getTotalFrames() > 1) {
      const engine::Director::FrameTimes& t = director->getLastFrameTimes();
      if (report_.frames.size() < report_.frames.capacity())
        report_.frames.push_back(FrameTiming{t.slowestTick, t.ticks, t.draw, playerSeconds_,
                                             director->getTotalFrames() - 1, lastKind_});
    }
    playerSeconds_ = player_.lastUpdateSeconds();  // of this tick, which the next look reports
    const int finished = player_.record().gamesFinished;
    if (finished != lastFinished_) {
      lastFinished_ = finished;
      report_.rssAtGameOverKb.push_back(statusKb("VmRSS"));
      if (finished == 1) report_.rssAfterFirstGameKb = statusKb("VmRSS");
      if (finished == games_) report_.rssAfterLastGameKb = statusKb("VmRSS");
    }
    report_.gamesFinished = finished;
    engine::Scene* running = director->getRunningScene();
    lastKind_ = running ? kindOf(running) : "none";
    if (renderer && running && ++sinceRecording_ >= 37) {
      sinceRecording_ = 0;
      recordedKind_ = lastKind_;
      renderer->setRecording(&recorded_);
      recording_ = true;
    }
  }

  PlayReport& report_;
  const AutoPlayer& player_;
  int games_;
  int lastFinished_ = 0;
  int sinceRecording_ = 0;
  bool recording_ = false;
  double playerSeconds_ = 0;
  const char* lastKind_ = "none";
  std::string recordedKind_;
  std::vector<engine::RecordedDraw> recorded_;
  std::map<std::string, KeptFrame> busiest_;  // by kind
};

}  // namespace

PlayReport playSeededGames(int games, unsigned seed, const std::string& resDir, const std::string& dataDir,
                           engine::Size frame) {
  PlayReport report;
  rusage before{};
  getrusage(RUSAGE_SELF, &before);
  engine::DesktopOptions options;
  options.headless = true;
  options.frames = 200000;  // a bound only: the player leaves after its games
  options.resDir = resDir;
  options.dataDir = dataDir;
  options.onCloseRequested = [] {
    engine::Director::getInstance()->performInEngineThread([] { GameTool::gameEnd(); });
  };
  AutoPlayOptions play;
  play.games = games;
  play.seed = seed;
  {
    AutoPlayer player(play);
    FrameWatcher watcher(report, player, games);
    GameApp app;
    // The game takes the view it finds: a headless frame of the size asked for.
    engine::Director::getInstance()->setView(engine::DesktopView::createHeadless(frame));
    engine::runDesktop(app, options);
    watcher.restoreBusiest();
  }
  report.peakRssKb = statusKb("VmHWM");
  rusage after{};
  getrusage(RUSAGE_SELF, &after);
  auto secondsOf = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  report.cpuSeconds = secondsOf(after.ru_utime) + secondsOf(after.ru_stime) - secondsOf(before.ru_utime) -
                      secondsOf(before.ru_stime);
  return report;
}
