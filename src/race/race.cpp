/*
 * Runs one race's sprites and links the player's car to the road. It adapts the car to the road's
 * CarOnRoad interface, moves the screen shake on, and passes the car's shots, bombs, score and
 * lives on to the course and the host. The course keeps plain pointers to the car's view and to
 * the projectiles. MakeCar, MakeBullets and the destructor therefore clear those pointers before
 * what they point at is replaced or released.
 */
#include "race/race.h"

#include "road/car_on_road.h"
#include "road/wall_sprite.h"

namespace velbrix {

namespace {

// Eleven steps means ten moving steps that alternate +5 and -5, so they cancel out and the sprites
// end where they began. The eleventh step moves them by 0.
constexpr int32_t kShakeSteps = 11;
constexpr int32_t kShakeStepMs = 50;
constexpr int32_t kShakeOffset = 5;

}  // namespace

// The player's car as the road sees it.
class TRace::CarOnRoadView final : public CarOnRoad {
 public:
  explicit CarOnRoadView(TMyCarSprite& car) : car_(car) {}

  TSprite& Body() override { return car_; }
  double Step() const override { return car_.Step; }
  double Distance() const override { return car_.Distance; }
  double Speed() const override { return car_.Speed; }
  int32_t Energy() const override { return car_.Energy; }
  bool Driving() const override { return car_.Status == CarStatus::Driving; }
  bool Wrecked() const override { return car_.Status == CarStatus::Wrecked; }
  bool OverFinishLine() const override { return car_.Finished == 1; }
  void TakeBonus(Bonus type) override { car_.GiveBonus(type); }
  void SlowTo(double targetSpeed) override { car_.SlowTo(targetSpeed); }
  void Skid(bool left, double ms, double targetSpeed) override { car_.Skid(left, ms, targetSpeed); }
  void Spike(double targetSpeed, double ms) override { car_.Spike(targetSpeed, ms); }
  void TakeDamage(int32_t n) override { car_.TakeDamage(n); }
  void Crash() override { car_.Crash(); }
  void AddScore(uint16_t n) override { car_.AddScore(n); }

 private:
  TMyCarSprite& car_;
};

TRace::TRace(GameServices& game, RaceHost& host, SpritePool& roadObjectMemory)
    : Game(game), Host(host), Course(game, roadObjectMemory) {}

TRace::~TRace() {
  // The road objects first, then the race's own sprites in the order the race set-up made them.
  Course.KillAllRoadObjects();
  // Cleared before the car and projectiles are released, so the course never points at released
  // sprites.
  Course.Car = nullptr;
  Course.Bullets = nullptr;
  PlayerCar.Reset();
  carOnRoad_.reset();
  Bullets.Reset();
  EngineFire.Reset();
  GunFire.Reset();
  LeftPanel.Reset();
  RightPanel.Reset();
  ProgressMarker.Reset();
  SpeedNeedle.Reset();
  LifePanel.Reset();
  EnergyBarSprite.Reset();
  for (SpriteHandle<TCaptionSprite>& panel : WeaponPanels)
    panel.Reset();
  ExplosionMicro.Reset();
  ExplosionBig.Reset();
}

TMyCarSprite& TRace::MakeCar(uint8_t carType) {
  // The course loses its car and the old view goes before the new car takes over. The new view is
  // built on the new car and only then handed to the course.
  Course.Car = nullptr;
  carOnRoad_.reset();
  PlayerCar = new TMyCarSprite(Game, *this, carType);
  carOnRoad_ = std::make_unique<CarOnRoadView>(*PlayerCar);
  Course.Car = carOnRoad_.get();
  return *PlayerCar;
}

TBullets& TRace::MakeBullets() {
  // Cleared first, so the course never sees the projectiles being replaced.
  Course.Bullets = nullptr;
  Bullets = new TBullets(Course);
  Course.Bullets = Bullets;
  return *Bullets;
}

void TRace::StartShake() {
  ShakeActive = 1;
  ShakeSteps = kShakeSteps;
  ShakeTimer = 0;
  ShakeX = kShakeOffset;
  ShakeY = kShakeOffset;
}

void TRace::StopShake() {
  ShakeActive = 0;
  ShakeX = 0;
  ShakeY = 0;
  ShakeTimer = 0;
  ShakeSteps = 0;
}

void TRace::ShakeStep(const TSprite* road) {
  if (ShakeActive == 0) return;
  // The timer counts down by the frame interval, and a step runs on the first frame it is at or
  // below 0. That makes steps about 50 ms apart, rounded up to whole frames.
  if (ShakeTimer > 0) {
    ShakeTimer -= Game.FrameInterval();
    return;
  }
  ShakeTimer = kShakeStepMs;
  // On the last step the offsets are zeroed before the move, so that step moves nothing and the
  // shake ends.
  if (--ShakeSteps == 0) {
    ShakeActive = 0;
    ShakeX = 0;
    ShakeY = 0;
  }
  // Every sprite but the road, which shifts itself by the offsets as it draws.
  for (TSprite* sprite : Game.SpriteTree().Children()) {
    if (sprite == road) continue;
    sprite->X += ShakeX;
    sprite->Y += ShakeY;
  }
  // Flipping after each move makes the next step undo this one.
  ShakeX = -ShakeX;
  ShakeY = -ShakeY;
}

void TRace::Shoot(int32_t heading, Projectile kind, double x, double y, double speed) {
  if (Bullets != nullptr) Bullets->AddBullet(heading, kind, x, y, speed, Shooter::Player);
}

void TRace::BombTraffic() {
  // Visits slots 1 through kRoadSlots inclusive; an unused or empty slot is skipped.
  for (int32_t j = 1; j <= TCourse::kRoadSlots; ++j) {
    TWallSprite* o = Course.RoadSlots[static_cast<size_t>(j)];
    if (Course.RoadSlotUsed[static_cast<size_t>(j)] != 1 || o == nullptr) continue;
    // Already exploding traffic is passed over, so each car is scored and blown up only once.
    if (o->IsTraffic == 1 && o->Exploding == 0) {
      AddScore(static_cast<uint16_t>(o->ScoreValue));
      o->ExplosionSize = Blast::Bomb;
      o->Explode();
    }
  }
}

void TRace::LoseLife() {
  int32_t& lives = Host.Lives();
  // Lives never go below 0.
  if (lives > 0) lives -= 1;
}

}  // namespace velbrix
