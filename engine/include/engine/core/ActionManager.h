// Runs actions on their targets, frame by frame; keeps each target alive while it has actions.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
 public:
  ~ActionManager();
  void addAction(Action* action, Node* target, bool paused);
  void removeAction(Action* action);
  void removeActionByTag(int tag, Node* target);
  void removeAllActionsByTag(int tag, Node* target);
  void removeAllActionsFromTarget(Node* target);
  void removeAllActions();
  Action* getActionByTag(int tag, const Node* target) const;
  size_t getNumberOfRunningActionsInTarget(const Node* target) const;
  void pauseTarget(Node* target);
  void resumeTarget(Node* target);
  // Steps every running action by dt; actions may add and remove actions (their own included).
  void update(float dt);

 private:
  struct Element {
    std::vector<Action*> actions;  // retained
    bool paused = false;
  };
  void purgeEmpty();
  std::unordered_map<const Node*, Element> targets_;
  std::vector<Node*> order_;  // targets in order of first action, retained
  bool updating_ = false;
};

}  // namespace engine
