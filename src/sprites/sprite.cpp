#include "sprites/sprite.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/numeric.h"

namespace velbrix {

// Counts the walks under way in one tree. The outermost one, when it finishes without an
// error, hands over to the engine's AfterWalk.
class WalkScope {
 public:
  explicit WalkScope(TSpriteEngine* tree) : tree_(tree) {
    if (tree_ != nullptr) ++tree_->walk_depth_;
  }
  ~WalkScope() {
    if (tree_ != nullptr && !finished_) --tree_->walk_depth_;
  }
  WalkScope(const WalkScope&) = delete;
  WalkScope& operator=(const WalkScope&) = delete;

  void Finish() {
    finished_ = true;
    if (tree_ == nullptr) return;
    if (--tree_->walk_depth_ == 0 && tree_->AfterWalk) tree_->AfterWalk();
  }

 private:
  TSpriteEngine* tree_;
  bool finished_ = false;
};

void RequireOutsideWalk(const TSpriteEngine& tree, const char* what, CallSite where) {
  if (!tree.Walking()) return;
  throw ESpriteWalkError(std::string(what) + " inside a walk of the sprite tree, at " + where.File +
                         ":" + std::to_string(where.Line));
}

TSprite::TSprite(TSprite* parent) {
  if (parent == nullptr) return;
  Parent = parent;
  // Children of the root point at it; deeper sprites share their parent's root.
  TSpriteEngine* engine = dynamic_cast<TSpriteEngine*>(parent);
  Root = engine != nullptr ? engine : parent->Root;
  tree_ = Root;
  parent->Attach(this);
}

TSprite::~TSprite() {
  if (tree_ != nullptr && tree_ != this && tree_->Walking()) {
    // The walk under way would go on over a list that changed under it. FreeSprite reports
    // where; a plain delete lands here, and the stack of the stop shows where.
    std::fputs("Velbrix: a sprite was freed inside a walk of the sprite tree\n", stderr);
    std::abort();
  }
  DestroyChildren();
  if (Parent != nullptr) Parent->Detach(this);
  if (Root != nullptr) {
    --Root->SpriteTotal;
    if (Root->HitSeeker == this) Root->HitSeeker = nullptr;
  }
}

void TSprite::DestroyChildren() {
  // Each child takes itself out of the lists as it goes, so the last one is always at the back.
  while (!children_.empty())
    delete children_.back();
}

void TSprite::Attach(TSprite* child) {
  children_.push_back(child);
  InsertByZ(child);
  if (child->Root != nullptr) ++child->Root->SpriteTotal;
}

void TSprite::Detach(TSprite* child) {
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it != children_.end()) children_.erase(it);
  auto zt = std::find(z_list_.begin(), z_list_.end(), child);
  if (zt != z_list_.end()) z_list_.erase(zt);
  if (children_.empty()) {
    // The last child has gone: the lists go with it.
    std::vector<TSprite*>().swap(children_);
    std::vector<TSprite*>().swap(z_list_);
  }
}

void TSprite::InsertByZ(TSprite* child) {
  // Binary search that stops ahead of every sibling with the same Z, so the newcomer is drawn
  // first among equals and shows beneath them.
  int32_t low = 0;
  int32_t high = static_cast<int32_t>(z_list_.size()) - 1;
  while (high >= low) {
    const int32_t mid = (low + high) / 2;
    if (z_list_[mid]->z_ < child->z_) {
      low = mid + 1;
    } else {
      high = mid - 1;
    }
  }
  z_list_.insert(z_list_.begin() + low, child);
}

void TSprite::SetZ(int32_t z) {
  if (z == z_) return;
  z_ = z;
  if (Parent == nullptr) return;
  auto& list = Parent->z_list_;
  auto it = std::find(list.begin(), list.end(), this);
  if (it != list.end()) list.erase(it);
  Parent->InsertByZ(this);
}

TSprite* TSprite::Items(int32_t i) const {
  if (children_.empty())
    throw ESpriteError("Index of the list exceeds the range. (" + std::to_string(i) + ")");
  if (i < 0 || i >= Count())
    throw std::out_of_range("List index out of bounds (" + std::to_string(i) + ")");
  return children_[i];
}

TSprite* TSprite::WalkItem(int32_t i) const {
  if (i < Count()) return children_[i];
  return Items(i);  // raises the matching error
}

TSprite* TSprite::DrawWalkItem(int32_t i) const {
  if (i < static_cast<int32_t>(z_list_.size())) return z_list_[i];
  Items(i);  // the list shrank during the walk: raise its error
  throw std::out_of_range("List index out of bounds (" + std::to_string(i) + ")");
}

double TSprite::AbsX() const {
  return Parent != nullptr ? X + Parent->AbsX() : X;
}

double TSprite::AbsY() const {
  return Parent != nullptr ? Y + Parent->AbsY() : Y;
}

void TSprite::MoveAll(int32_t moveCount) {
  if (!CanMove) return;
  WalkScope walk(tree_);
  OnMove(moveCount);
  // Sprites attached during the walk wait for the next frame.
  const int32_t n = Count();
  for (int32_t i = 0; i < n; ++i)
    WalkItem(i)->MoveAll(moveCount);
  walk.Finish();
}

void TSprite::DrawAll() {
  if (!Visible) return;
  WalkScope walk(tree_);
  if (Root != nullptr && Overlaps(SpriteRect(), Root->ScreenRect)) {
    OnDraw();
    ++Root->DrawnCount;
  }
  const int32_t n = static_cast<int32_t>(z_list_.size());
  for (int32_t i = 0; i < n; ++i)
    DrawWalkItem(i)->DrawAll();
  walk.Finish();
}

int32_t TSprite::CheckCollisions() {
  if (Root == nullptr || !CanCollide) return 0;
  TSpriteEngine& engine = *Root;
  WalkScope walk(&engine);
  engine.HitCount = 0;
  engine.HitStop = false;
  engine.HitArea = SpriteRect();
  engine.HitSeeker = this;
  const int32_t n = engine.Count();
  for (int32_t i = 0; i < n; ++i)
    VisitForHit(this, engine.WalkItem(i));
  walk.Finish();
  return engine.HitCount;
}

void TSprite::VisitForHit(TSprite* seeker, TSprite* target) {
  if (!target->CanCollide) return;
  TSpriteEngine& engine = *seeker->Root;
  if (target != seeker && Overlaps(target->SpriteRect(), engine.HitArea) &&
      seeker->AcceptsHit(target) && target->AcceptsHit(seeker)) {
    ++engine.HitCount;
    seeker->OnHit(target, engine.HitStop);
    // A sprite that has put itself out of play looks no deeper, though the siblings of this
    // one are still reported.
    if (!seeker->CanCollide) engine.HitStop = true;
  }
  if (engine.HitStop) return;
  const int32_t n = target->Count();
  for (int32_t i = 0; i < n; ++i)
    VisitForHit(seeker, target->WalkItem(i));
}

void TSprite::OnHit(TSprite*, bool&) {}
void TSprite::OnDraw() {}
void TSprite::OnMove(int32_t) {}

Rect TSprite::SpriteRect() const {
  const int32_t left = static_cast<int32_t>(Round(AbsX()));
  const int32_t top = static_cast<int32_t>(Round(AbsY()));
  return Rect{left, top, left + Width, top + Height};
}

bool TSprite::AcceptsHit(TSprite*) const {
  return true;
}

TSpriteEngine::TSpriteEngine() : TSprite(nullptr) {
  tree_ = this;
}

TSpriteEngine::~TSpriteEngine() {
  // The children count themselves off this engine as they go, so they must go first.
  DestroyChildren();
}

void TSpriteEngine::AttachSurface(Surface* surface) {
  DrawSurface = surface;
  if (surface == nullptr) return;
  ScreenRect = surface->ClientRect();
  Width = surface->Width();
  Height = surface->Height();
}

}  // namespace velbrix
