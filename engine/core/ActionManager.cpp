/*
 * Runs the actions attached to nodes. Each target with actions has one entry in targets_, holding
 * its action slots and a paused flag, while order_ keeps the targets in the order they were added
 * so that updates follow it. The manager holds one reference per target entry and one per added
 * action. Removing an action only nulls its slot; purgeEmpty later compacts the slots and drops
 * targets left without actions, and it is held back while update runs so that slot indexes stay
 * valid.
 */
#include "engine/core/ActionManager.h"

#include <algorithm>

#include "engine/core/Action.h"
#include "engine/core/Node.h"

namespace engine {

ActionManager::~ActionManager() { removeAllActions(); }

void ActionManager::addAction(Action* action, Node* target, bool paused) {
  if (!action || !target) return;
  auto found = targets_.find(target);
  // The paused argument counts only for a target without an entry; an existing one keeps its
  // current state.
  if (found == targets_.end()) {
    found = targets_.emplace(target, Element{}).first;
    found->second.paused = paused;
    target->retain();
    order_.push_back(target);
  }
  action->retain();
  found->second.actions.push_back(action);
  // Starting comes last, so an action that calls back into the manager finds itself fully
  // registered.
  action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
  if (!action) return;
  for (auto& [target, element] : targets_) {
    // The slot is nulled before stop() runs, so a nested call no longer finds this action and
    // cannot release it twice.
    auto it = std::find(element.actions.begin(), element.actions.end(), action);
    if (it == element.actions.end()) continue;
    *it = nullptr;
    action->stop();
    action->release();
    if (!updating_) purgeEmpty();
    return;
  }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
  auto found = targets_.find(target);
  if (found == targets_.end()) return;
  for (Action* action : found->second.actions) {
    if (action && action->getTag() == tag) {
      // Return at once: the removal may purge the very vector this loop walks.
      removeAction(action);
      return;
    }
  }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
  auto found = targets_.find(target);
  if (found == targets_.end()) return;
  // Collected first, because each removal outside an update compacts or erases the list being
  // read.
  std::vector<Action*> matching;
  for (Action* action : found->second.actions) {
    if (action && action->getTag() == tag) matching.push_back(action);
  }
  for (Action* action : matching) removeAction(action);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
  auto found = targets_.find(target);
  if (found == targets_.end()) return;
  std::vector<Action*> all;
  for (Action* action : found->second.actions) {
    if (action) all.push_back(action);
  }
  for (Action* action : all) removeAction(action);
}

void ActionManager::removeAllActions() {
  // A copy, since purging edits order_ while the targets are being emptied.
  std::vector<Node*> targets = order_;
  for (Node* target : targets) removeAllActionsFromTarget(target);
  if (!updating_) purgeEmpty();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
  auto found = targets_.find(target);
  if (found == targets_.end()) return nullptr;
  for (Action* action : found->second.actions) {
    if (action && action->getTag() == tag) return action;
  }
  return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
  auto found = targets_.find(target);
  if (found == targets_.end()) return 0;
  // Slots emptied during an update are still present as null, so size() would count too many.
  return static_cast<size_t>(std::count_if(found->second.actions.begin(), found->second.actions.end(),
                                           [](Action* a) { return a != nullptr; }));
}

void ActionManager::pauseTarget(Node* target) {
  // The flag lives in the entry, so pausing a target without actions has no effect and is not
  // remembered.
  auto found = targets_.find(target);
  if (found != targets_.end()) found->second.paused = true;
}

void ActionManager::resumeTarget(Node* target) {
  auto found = targets_.find(target);
  if (found != targets_.end()) found->second.paused = false;
}

void ActionManager::update(float dt) {
  updating_ = true;
  // Targets and actions added during this update wait for the next one.
  std::vector<Node*> targets = order_;
  for (Node* target : targets) {
    auto found = targets_.find(target);
    if (found == targets_.end() || found->second.paused) continue;
    // Fixed before the first step, so an action appended by another one is not stepped in this
    // pass.
    size_t count = found->second.actions.size();
    for (size_t i = 0; i < count; ++i) {
      found = targets_.find(target);  // the map may have grown while an action ran
      if (found == targets_.end() || found->second.paused) break;
      Action* action = found->second.actions[i];
      if (!action) continue;
      // The step may remove its own action; this reference keeps the object valid for the checks
      // below.
      RefPtr<Action> keep(action);
      action->step(dt);
      found = targets_.find(target);
      // A slot that no longer holds this action means the step already removed it, so there is
      // nothing left to finish.
      if (found != targets_.end() && i < found->second.actions.size() && found->second.actions[i] == action &&
          action->isDone()) {
        removeAction(action);
      }
    }
  }
  updating_ = false;
  // Must follow the reset of updating_, so that removals triggered by the releases inside can
  // purge again themselves.
  purgeEmpty();
}

void ActionManager::purgeEmpty() {
  for (auto& entry : targets_) {
    auto& actions = entry.second.actions;
    // For example, slots {A, null, B} become {A, B}, while {null} becomes empty and costs the
    // target its entry.
    actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
  }
  std::vector<Node*> released;
  for (auto it = order_.begin(); it != order_.end();) {
    auto found = targets_.find(*it);
    if (found != targets_.end() && found->second.actions.empty()) {
      targets_.erase(found);
      released.push_back(*it);
      it = order_.erase(it);
    } else {
      ++it;
    }
  }
  // Releasing may free a node whose destructor reaches back here; the lists are already consistent.
  for (Node* target : released) target->release();
}

}  // namespace engine
