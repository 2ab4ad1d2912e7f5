#pragma once
// Where play reaches the moment of a tip, it posts TipReached to its scene's game events
// (game/GameEvents.h), which the run's tips hear; the interface's own scripts call ReachTip.
// The tip shows once per profile while the options' tips switch is on, as an overlay that
// takes no press and changes nothing in play, and goes by itself after a few seconds of real
// time (the menus pause the game, and a tip shown there must still go).
//
// The nine moments, by tip: HELPFUL_01 the horde first sets off, HELPFUL_02 the first crate
// broken, HELPFUL_03 the first wall down, HELPFUL_04 a turret's first shot, HELPFUL_05 the
// first obstacle beaten down, HELPFUL_06 the first nitro, HELPFUL_07 the first results,
// HELPFUL_08 the main menu with a card within reach, HELPFUL_09 the main menu with a market
// unit within reach.
#include "Widgets.h"
#include "game/GameEvents.h"
#include "platform/core/Core.h"

namespace horde {

class UI_CardsPanel;

class UI_Tips : public Component {
  public:
    static inline Ref<UI_Tips> instance;  // the run's tips, set at creation

    // ---- designer settings
    Ref<UI_Helpful> m_Helpful;         // shows the tip (one on show at a time)
    Ref<UI_CardsPanel> m_CardsPanel;   // the cards whose prices HELPFUL_08 watches
    Ref<UI_CarBuySelect> m_MarketBuy;  // the market's buy button, whose price HELPFUL_09 watches
    float f_ShowTime = 5;              // real seconds a tip stays

    // ---- state
    float f_TimeLeft = 0;  // real seconds before the tip on show goes

    // Shows `tip` unless the tips are off or the profile has seen it; true when it showed.
    bool Reach(enum_Helpful tip);
    // The main menu board came up: the tips of a card or a unit the coins now buy.
    void MainMenuShown();

    void Awake() override;
    void Update() override;
    // Reach for a TipReached of play; only the run's tips answer.
    void Hear(const GameEvent& event);
};

// UI_Tips::Reach on the run's tips; false when there are none.
bool ReachTip(enum_Helpful tip);

}  // namespace horde
