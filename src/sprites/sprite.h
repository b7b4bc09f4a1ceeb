#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/call_site.h"
#include "platform/surface.h"

namespace velbrix {

// Raised when a sprite is asked for a child it does not have.
class ESpriteError : public std::runtime_error {
 public:
  explicit ESpriteError(const std::string& message) : std::runtime_error(message) {}
};

// Raised when the tree would be changed under a walk: a sprite freed, or a screen or dialog
// built or torn down, from inside MoveAll, DrawAll or CheckCollisions. It is a fault of the
// game's code, never of its data; the message names the operation and where it was asked for.
class ESpriteWalkError : public std::logic_error {
 public:
  explicit ESpriteWalkError(const std::string& message) : std::logic_error(message) {}
};

class TSpriteEngine;

// One object on screen. Sprites form a tree under the engine's root: a sprite owns its
// children, moves before them, and draws them in ascending Z order after itself.
//
// Children are created with `new TSprite(parent)` (or a subclass) and freed with `delete` by
// the code that made them (FreeSprite below); deleting a sprite frees its remaining children
// too. A sprite is never freed from inside MoveAll, DrawAll or CheckCollisions: a sprite that
// needs a change of screen or dialog asks the form for it, and the form carries it out once the
// walk is over (TSpriteEngine::AfterWalk). Freeing one inside a walk stops the program with a
// message, before the walk could read a list that changed under it.
class TSprite {
 public:
  explicit TSprite(TSprite* parent);
  virtual ~TSprite();

  TSprite(const TSprite&) = delete;
  TSprite& operator=(const TSprite&) = delete;

  TSpriteEngine* Root = nullptr;  // null for the root itself
  TSprite* Parent = nullptr;      // null for the root
  bool CanCollide = true;         // false: skipped with its subtree by every collision check
  bool CanMove = true;            // false: neither this sprite nor its children move
  bool Visible = true;            // false: neither this sprite nor its children are drawn
  double X = 0;                   // top-left corner relative to the parent
  double Y = 0;
  int32_t Width = 0;
  int32_t Height = 0;

  // Drawing order among siblings: higher Z is drawn later, on top.
  int32_t Z() const { return z_; }
  void SetZ(int32_t z);

  // Children in the order they were attached. The lists exist only while there are children.
  int32_t Count() const { return static_cast<int32_t>(children_.size()); }
  TSprite* Items(int32_t i) const;
  const std::vector<TSprite*>& Children() const { return children_; }
  const std::vector<TSprite*>& ZList() const { return z_list_; }

  // Position on screen: the sum of the positions up the tree.
  double AbsX() const;
  double AbsY() const;

  // The per-frame walks.
  void MoveAll(int32_t moveCount);
  void DrawAll();
  int32_t CheckCollisions();  // number of sprites this one touches; calls OnHit for each

  // Hooks for the game's own sprites.
  virtual void OnHit(TSprite* other, bool& done);
  virtual void OnDraw();
  virtual void OnMove(int32_t moveCount);
  virtual Rect SpriteRect() const;
  virtual bool AcceptsHit(TSprite* other) const;

 protected:
  // Frees the children, last to first. The engine calls it before its own fields go away.
  void DestroyChildren();

  // The engine whose walks this sprite takes part in: its root, or itself for the root.
  TSpriteEngine* tree_ = nullptr;

 private:
  void Attach(TSprite* child);
  void Detach(TSprite* child);
  void InsertByZ(TSprite* child);
  // Child i of a walk whose count was taken before the loop; a list that shrank in the
  // meantime raises an error instead of reading past its end.
  TSprite* WalkItem(int32_t i) const;
  TSprite* DrawWalkItem(int32_t i) const;  // the same for the Z-ordered list
  static void VisitForHit(TSprite* seeker, TSprite* target);

  int32_t z_ = 0;
  std::vector<TSprite*> children_;
  std::vector<TSprite*> z_list_;  // the same children, ascending Z
};

// The root of the sprite tree. It is never drawn or collided itself.
class TSpriteEngine : public TSprite {
 public:
  TSpriteEngine();
  ~TSpriteEngine() override;

  int32_t SpriteTotal = 0;         // sprites in the tree, the root not counted
  int32_t HitCount = 0;            // hits found by the running collision check
  bool HitStop = false;            // set: the running check enters no further subtree
  Rect HitArea;                    // the checking sprite's rectangle, taken when the check starts
  TSprite* HitSeeker = nullptr;    // the checking sprite
  int32_t DrawnCount = 0;          // sprites drawn by the last DrawAll
  Surface* DrawSurface = nullptr;  // null while the display is down
  Rect ScreenRect;                 // what is on screen; sprites outside it are not drawn

  // Takes the drawing surface (null when the display goes down). A surface also sets the
  // screen rectangle and the root's size.
  virtual void AttachSurface(Surface* surface);

  // True while MoveAll, DrawAll or CheckCollisions runs anywhere in the tree.
  bool Walking() const { return walk_depth_ > 0; }
  // Called each time the outermost walk has finished: the form carries out there what its
  // sprites asked for during the walk.
  std::function<void()> AfterWalk;

 private:
  friend class TSprite;
  friend class WalkScope;
  int32_t walk_depth_ = 0;
};

// Fails with ESpriteWalkError when `tree` is in a walk; `what` names the operation.
void RequireOutsideWalk(const TSpriteEngine& tree, const char* what,
                        CallSite where = CallSite::Here());

// Frees a sprite that its owner made and clears the owner's pointer to it. Never inside a walk.
template <typename T>
void FreeSprite(T*& sprite, CallSite where = CallSite::Here()) {
  if (sprite == nullptr) return;
  if (const TSpriteEngine* tree = sprite->Root; tree != nullptr)
    RequireOutsideWalk(*tree, "a sprite freed", where);
  delete sprite;
  sprite = nullptr;
}

}  // namespace velbrix
