#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "car/car_race.h"
#include "car/explosion.h"
#include "car/my_car.h"
#include "platform/surface.h"
#include "road/bullets.h"
#include "road/course.h"
#include "sprites/caption_sprite.h"
#include "sprites/game_services.h"
#include "sprites/sprite_handle.h"
#include "sprites/sprite_pool.h"

namespace velbrix {

// The text styles of the figures on the race screen's instruments.
enum class FigureStyle { Level, Score, Time, AmmoDigits, BonusSeconds };

// What a race needs of the game it is part of: the score and the lives, which outlast it, the
// game-over window, and what the instruments show and draw with.
class RaceHost {
 public:
  virtual int32_t& Score() = 0;
  virtual int32_t& Lives() = 0;
  // The last life is wrecked: the game-over window opens once the walk of the sprite tree that
  // is under way is over, unless it is open already.
  virtual void RequestGameOver() = 0;

  // The level under way, and the milliseconds left on its clock.
  virtual int32_t Level() const = 0;
  virtual int32_t TimeLeft() const = 0;
  // The surface the instruments are drawn on, and their figures on it: a style for the figures
  // that follow, then each figure with its top left at (x, y), or centred on (x, y).
  virtual Surface& DrawSurface() = 0;
  virtual void SetFigureStyle(FigureStyle style) = 0;
  virtual void DrawFigure(Surface& surface, std::string_view text, int32_t x, int32_t y) = 0;
  virtual void DrawFigureCentred(Surface& surface, std::string_view text, int32_t x, int32_t y) = 0;

 protected:
  ~RaceHost() = default;
};

// The panels that light up while the car has a weapon or a timed bonus, by their slot in
// `TRace::WeaponPanels` (slot 0 is unused).
namespace weapon_panels {
constexpr size_t kGun = 1;
constexpr size_t kGun2 = 2;
constexpr size_t kRockets = 3;
constexpr size_t kRockets2 = 4;
constexpr size_t kMegaBomb = 5;
constexpr size_t kEngine = 6;
constexpr size_t kShield = 7;
constexpr size_t kCount = 8;
}  // namespace weapon_panels

// One race, from its set-up to its end: the player's car, the projectiles, the road with its
// road objects, the explosions, the instruments on the race screen and their state, and the
// screen shake. Its sprites leave the tree with it.
class TRace final : public CarRace {
 public:
  // The road objects are made in memory kept by `roadObjectMemory`.
  TRace(GameServices& game, RaceHost& host, SpritePool& roadObjectMemory);
  ~TRace();
  TRace(const TRace&) = delete;
  TRace& operator=(const TRace&) = delete;

  GameServices& Game;
  RaceHost& Host;

  // The road: its slots of road objects and the course generator.
  TCourse Course;

  // The player's car and the projectiles, made by MakeCar and MakeBullets.
  SpriteHandle<TMyCarSprite> PlayerCar;
  SpriteHandle<TBullets> Bullets;
  // The clocks of the engine flames and the muzzle flashes, and the explosions.
  SpriteHandle<TExplosion> EngineFire;
  SpriteHandle<TExplosion> GunFire;
  SpriteHandle<TExplosion> ExplosionMicro;
  SpriteHandle<TExplosion> ExplosionBig;
  // The instruments.
  SpriteHandle<TCaptionSprite> LeftPanel;
  SpriteHandle<TCaptionSprite> RightPanel;
  SpriteHandle<TCaptionSprite> ProgressMarker;
  SpriteHandle<TCaptionSprite> SpeedNeedle;
  SpriteHandle<TCaptionSprite> LifePanel;
  SpriteHandle<TCaptionSprite> EnergyBarSprite;
  std::array<SpriteHandle<TCaptionSprite>, weapon_panels::kCount> WeaponPanels;
  int32_t NeedleJitter = 0;
  int32_t NeedleJitterTimer = 0;
  int32_t LivesShown = 0;  // the lives the life panel shows

  // The screen shake after a heavy crash: every sprite but the road is moved by the offsets,
  // which flip at each step.
  uint8_t ShakeActive = 0;
  int32_t ShakeX = 0;
  int32_t ShakeY = 0;
  int32_t ShakeTimer = 0;
  int32_t ShakeSteps = 0;

  // --- The race screen (race/race_screen.cpp) ------------------------------------------------
  // Makes the race screen's sprites, in the order they are drawn in: the side panels and the
  // instruments, the player's car of type `carType` with its projectiles, engine flames and
  // muzzle flashes, the weapon and bonus panels, the explosions. Then keeps the memory for a full
  // road on an empty one.
  void SetUpScreen(uint8_t carType);
  // Moves the needle's tremble on by a frame and draws the needle turned by the car's speed.
  void DrawSpeedNeedle();
  // The level, the score, the clock and the ammunition.
  void DrawRaceNumbers();
  // The weapon, bonus and life panels as the car and the lives are now, and the bonuses'
  // seconds left.
  void UpdateHudPanels();

  // Makes the player's car of type `carType` and puts it on the road.
  TMyCarSprite& MakeCar(uint8_t carType);
  // Makes the projectiles.
  TBullets& MakeBullets();

  void StartShake() override;
  // Ends a shake at once.
  void StopShake();
  // One step of a running shake; `road` is the sprite that shifts itself as it draws.
  void ShakeStep(const TSprite* road);

  // --- What the car needs of its race -------------------------------------------------------
  void Shoot(int32_t heading, Projectile kind, double x, double y, double speed) override;
  void BombTraffic() override;
  TExplosion* WreckExplosion() override { return ExplosionBig; }
  const TExplosion* EngineFlames() const override { return EngineFire; }
  const TExplosion* MuzzleFlashes() const override { return GunFire; }
  void Drove(double step) override { Course.BatchDistance += step; }
  int32_t Lives() const override { return Host.Lives(); }
  void LoseLife() override;
  void AddScore(uint16_t n) override { Host.Score() += n; }
  void GameOver() override { Host.RequestGameOver(); }

 private:
  class CarOnRoadView;
  std::unique_ptr<CarOnRoadView> carOnRoad_;
};

}  // namespace velbrix
