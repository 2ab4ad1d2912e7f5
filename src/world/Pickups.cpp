#include "Pickups.h"

#include <array>

#include "CoinsReward.h"
#include "game/GameEvents.h"
#include "platform/physics/Physics.h"
#include "platform/services/Haptics.h"
#include "profile/GameParameter.h"
#include "profile/ProFile.h"
#include "sfx/SoundManager.h"

namespace horde {

namespace {

// In the order of the values, not of the amounts.
constexpr std::array<int, 4> kLootCoins{1000, 1500, 500, 2000};
constexpr std::array<int, 3> kJackPodCoins{100, 50, 25};

void PlayCoinSound() {
    if (SoundManager* m = SoundManager::instance.get())
        m->PlaySfxSound(LOOT_COIN);
}

// Coins that show in the HUD on its next frame.
void AddCoins(Scene& scene, int amount) {
    if (GameParameter* gp = GameParameter::instace.get()) {
        gp->iCurentCoins += amount;
        GameEvents::Of(scene).Post(HudRefresh{});
    }
}

}  // namespace

int LootAmount(enumLootType type) {
    const int i = static_cast<int>(type);
    return i >= 0 && i < static_cast<int>(kLootCoins.size()) ? kLootCoins[i] : 0;
}

int JackPodAmount(enumJackPodType type) {
    const int i = static_cast<int>(type);
    return i >= 0 && i < static_cast<int>(kJackPodCoins.size()) ? kJackPodCoins[i] : 0;
}

bool BonusLoot::IsSaveIndex(int32_t index) {
    return index >= 0 && index < ProFile::NUM_QUEST_RECORD;
}

void BonusLoot::Start() {
    // Taken in an earlier play. The entry is read as it is, whatever wrote the 1.
    if (IsSaveIndex(i_SaveCounter) && ProFile::iQuestState[i_SaveCounter] == 1)
        scene().Destroy(gameObject());
}

void BonusLoot::OnTriggerEnter(Collider& col) {
    if (b_EnterTriger || !col.gameObject().CompareTag("Player"))
        return;
    b_EnterTriger = true;
    Haptics::Selection();
    SetDestroy();
}

void BonusLoot::SetDestroy() {
    // The mark waits for the coins: the results that bank them mark the bag taken for good. A
    // bag outside the entries leaves none.
    if (GameParameter* gp = GameParameter::instace.get(); gp && IsSaveIndex(i_SaveCounter))
        gp->iLootTaken.push_back(i_SaveCounter);
    const int amount = LootAmount(en_LootType);
    PlayCoinSound();
    AddCoins(scene(), amount);
    ShowPopUpNumber(scene(), amount);
    scene().Destroy(gameObject());
}

void BonusJackPod::Start() {
    if (Object* off = m_JackPod_Off.get())
        off->SetActive(true);
    if (Object* on = m_JackPod_On.get())
        on->SetActive(false);
}

void BonusJackPod::OnTriggerEnter(Collider& col) {
    if (b_EnterTriger || !col.gameObject().CompareTag("Ball"))
        return;
    b_EnterTriger = true;
    if (Object* off = m_JackPod_Off.get())
        off->SetActive(false);
    if (Object* on = m_JackPod_On.get())
        on->SetActive(true);
    PlayCoinSound();
    // The lit jackpot is its own show: no pop-up, no pulse.
    AddCoins(scene(), JackPodAmount(en_JackPodType));
}

void LootNitro::OnTriggerEnter(Collider& col) {
    if (b_EnterTriger || !col.gameObject().CompareTag("PlayerBound"))
        return;
    b_EnterTriger = true;
    InstantStart();
}

void LootNitro::InstantStart() {
    Haptics::Selection();
    PlayCoinSound();
    GameEvents::Of(*this).Post(TipReached{HELPFUL_06});
    scene().Destroy(gameObject());
}

}  // namespace horde
