/*
 * Makes the interface's components known to the component registry, so that content can name their
 * types, fields and enum values and bindings can name their methods. RegisterInterfaceTypes first
 * runs RegisterUiTypes, then registers each component with its field names and member pointers,
 * with the enums ahead of the components that use them. BindableMethods lists separately what can
 * be called by name. Some components add a check of their own values, and a check over the scene's
 * references comes last. The strings are the names that content and bindings use, so renaming a
 * C++ member does not rename them.
 */
#include "Cards.h"
#include "CoinFlight.h"
#include "Interface.h"
#include "InterfaceCheck.h"
#include "Options.h"
#include "Tips.h"
#include "Widgets.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/RecordCodec.h"
#include "platform/content/Registry.h"
#include "platform/ui/ModelView.h"
#include "platform/ui/Ui.h"

namespace horde {

// Describes one car entry of the market as a record of named fields. The specialisation has to
// stand before the registration of UI_Market::m_CarUnitList below, since C++ requires it to be
// declared before the first use that would instantiate the general template.
template <>
struct Codec<UI_Market::CarUnit> : RecordCodec<UI_Market::CarUnit> {
    static const RecordFields<UI_Market::CarUnit>& Fields() {
        using U = UI_Market::CarUnit;
        // Built once, at the first call, and kept until the program ends, so returning a reference
        // to it is valid. A member added to CarUnit needs a line here too, or the record does not
        // cover it.
        static const RecordFields<U> f{RecordField("iCarUnitId", &U::iCarUnitId),
                                       RecordField("m_CarUnitButton", &U::m_CarUnitButton),
                                       RecordField("m_CarUnit", &U::m_CarUnit)};
        return f;
    }
};

void RegisterInterfaceTypes() {
    RegisterUiTypes();
    auto& r = ComponentRegistry::Get();
    // The names of the values come from the tables beside the enums, pairs such as {"TIME_BAR",
    // TIME_BAR}, so a new enum value needs a row in its table before content can name it.
    r.RegisterEnum("enumOpenPanel", kOpenPanelMembers);
    r.RegisterEnum("enumMemoryPanel", kMemoryPanelMembers);
    r.RegisterEnum("enum_TimeBarState", kTimeBarStateMembers);
    r.RegisterEnum("enumMainMenuState", kMainMenuStateMembers);

    using G = GameBarManager;
    // The compiler checks the member pointers but not the strings: a misspelt string still builds
    // and only fails to match the name used in content. Besides the designer's references the list
    // holds state that changes during play, such as en_OpenPanel and the two RootPanel slots,
    // which the panel buttons overwrite.
    r.Register<G>("GameBarManager")
        .Field("m_MainMenuBoard", &G::m_MainMenuBoard)
        .Field("m_HudMenuBotton", &G::m_HudMenuBotton)
        .Field("m_HudAcceleration", &G::m_HudAcceleration)
        .Field("m_HudDataRegular", &G::m_HudDataRegular)
        .Field("m_HudDataHide", &G::m_HudDataHide)
        .Field("m_TapToPlay", &G::m_TapToPlay)
        .Field("m_TapToPlayLight", &G::m_TapToPlayLight)
        .Field("m_HudResultsWin", &G::m_HudResultsWin)
        .Field("m_HudResultsRecovery", &G::m_HudResultsRecovery)
        .Field("m_HudResultsRestart", &G::m_HudResultsRestart)
        .Field("m_HudHelp", &G::m_HudHelp)
        .Field("m_ScreenFader", &G::m_ScreenFader)
        .Field("m_Boost", &G::m_Boost)
        .Field("m_PopUpNumber", &G::m_PopUpNumber)
        .Field("m_NewRecords", &G::m_NewRecords)
        .Field("m_CampaignComplete", &G::m_CampaignComplete)
        .Field("m_CoinFlight", &G::m_CoinFlight)
        .Field("m_VideoBonus", &G::m_VideoBonus)
        .Field("m_CardsPanel", &G::m_CardsPanel)
        .Field("m_NewMemberFx", &G::m_NewMemberFx)
        .Field("i_NewMembers", &G::i_NewMembers)
        .Field("sCurentCoins", &G::sCurentCoins)
        .Field("sTotalNpc", &G::sTotalNpc)
        .Field("sCurentNpc", &G::sCurentNpc)
        .Field("s_MenuRecords", &G::s_MenuRecords)
        .Field("s_MenuLevel", &G::s_MenuLevel)
        .Field("s_MenuCoins", &G::s_MenuCoins)
        .Field("s_PanelCoins", &G::s_PanelCoins)
        .Field("en_OpenPanel", &G::en_OpenPanel)
        .Field("en_MemoryPanel", &G::en_MemoryPanel)
        .Field("RootPanel_FerstLevel", &G::RootPanel_FerstLevel)
        .Field("RootPanel_SecondLevel", &G::RootPanel_SecondLevel)
        .Field("b_UseRecovery", &G::b_UseRecovery);
    // A method can be bound by name only if it is listed here; ordinary C++ calls, such as those
    // from the panel buttons to SetGameStartPanel, do not need it.
    BindableMethods<G>()
        .Method("SetMainMenu", &G::SetMainMenu)
        .Method("SetGameStartPanel", &G::SetGameStartPanel)
        .Method("SetResultsPanel", &G::SetResultsPanel)
        .Method("UpdateGameBar", &G::UpdateGameBar)
        .Method("UpdateTopScores", &G::UpdateTopScores)
        .Method("SetHelp", &G::SetHelp)
        .Method("SetBoost", &G::SetBoost)
        .Method("HideNitro", &G::HideNitro)
        .Method("ScreenFadeOut", &G::ScreenFadeOut)
        .Method("ScreenFadeIn", &G::ScreenFadeIn);

    // The button scripts list no bindable methods, because OnClick and OnPress override
    // Component's virtual functions and are not looked up by name. At its defaults this button
    // only swaps panels, and its iMemoryPanel of 0 makes it forget both remembered parents.
    r.Register<UI_OpenPanel>("UI_OpenPanel")
        .Field("OpenPanel", &UI_OpenPanel::OpenPanel)
        .Field("ClosePanel_1", &UI_OpenPanel::ClosePanel_1)
        .Field("ClosePanel_2", &UI_OpenPanel::ClosePanel_2)
        .Field("en_OpenPanelType", &UI_OpenPanel::en_OpenPanelType)
        .Field("iMemoryPanel", &UI_OpenPanel::iMemoryPanel);
    // Has no field for the level to load: LoadCurrentLevel takes that from the profile.
    r.Register<UI_CampaignComplete>("UI_CampaignComplete")
        .Field("ClosePanel_1", &UI_CampaignComplete::ClosePanel_1);
    // Only the panel to hide is set by the designer; the panel to bring back is found in
    // GameBarManager at the click.
    r.Register<UI_ClosePanel>("UI_ClosePanel").Field("ClosePanel", &UI_ClosePanel::ClosePanel);
    // With iMemoryPanel at 1, ClosePanel_1 is also kept as the first-level parent; at 0 both
    // parents are forgotten when play starts.
    r.Register<UI_Play>("UI_Play")
        .Field("ClosePanel_1", &UI_Play::ClosePanel_1)
        .Field("OpenPanel_1", &UI_Play::OpenPanel_1)
        .Field("OpenPanel_2", &UI_Play::OpenPanel_2)
        .Field("iMemoryPanel", &UI_Play::iMemoryPanel);
    // The three flags are not independent: with b_Recovery set, OnClick returns before it reads
    // the other two.
    r.Register<UI_NextLevel>("UI_NextLevel")
        .Field("ClosePanel_1", &UI_NextLevel::ClosePanel_1)
        .Field("b_Recovery", &UI_NextLevel::b_Recovery)
        .Field("b_ExitToMainMenu", &UI_NextLevel::b_ExitToMainMenu)
        .Field("b_CoinsReward", &UI_NextLevel::b_CoinsReward);
    // This type and the two after it have no settings, but still need registering so that content
    // can put them on an object by name.
    r.Register<UI_ApplicationQuit>("UI_ApplicationQuit");
    r.Register<UI_Acceleration>("UI_Acceleration");
    r.Register<UI_PlayButton>("UI_PlayButton");

    r.RegisterEnum("enum_CardType", kCardTypeMembers);
    using C = UI_RewardCard;
    // The check sees the values of a single card and reports against the field's name: a cost of
    // -5 is an error at i_CardCost, while 0 passes.
    r.Register<C>("UI_RewardCard")
        .Field("en_CardType", &C::en_CardType)
        .Field("i_CardCost", &C::i_CardCost)
        .Field("s_CardName", &C::s_CardName)
        .Field("m_CoinsCost", &C::m_CoinsCost)
        .Field("m_Gray", &C::m_Gray)
        .Field("m_CardsPanel", &C::m_CardsPanel)
        .Field("l_CardName", &C::l_CardName)
        .Field("l_CoinsCost", &C::l_CoinsCost)
        .Field("l_Buy", &C::l_Buy)
        .Field("m_Picture", &C::m_Picture)
        .Field("l_Stats", &C::l_Stats)
        .Field("l_Owned", &C::l_Owned)
        .Field("m_PlusOne", &C::m_PlusOne)
        .Field("b_Reward", &C::b_Reward)
        .Field("b_ResetTwiner", &C::b_ResetTwiner)
        .Validate([](const C& c, const CompileContext& ctx) {
            // A negative price would pay coins for a member, and a negative reward take them.
            if (c.i_CardCost < 0)
                ctx.At("i_CardCost").Error("must be 0 or more (coins)");
        });
    BindableMethods<C>().Method("ResetCard", &C::ResetCard);
    r.Register<UI_CardsPanel>("UI_CardsPanel")
        .Field("m_RewardCards", &UI_CardsPanel::m_RewardCards);
    BindableMethods<UI_CardsPanel>().Method("UpdateCards", &UI_CardsPanel::UpdateCards);

    // Stands ahead of UI_Togle, whose en_ToggleType is of this type.
    r.RegisterEnum("enumToggleType", kToggleTypeMembers);
    // _Volumeslider may stay empty: FindControl then takes the Slider on the script's own object.
    r.Register<UI_OptionsMusicVol>("UI_OptionsMusicVol")
        .Field("_Volumeslider", &UI_OptionsMusicVol::_Volumeslider);
    // The option scripts depend on this entry, since FindControl subscribes them by the text
    // "OnValueChange". Changing the string here without changing it there would leave the
    // control's changes without a matching method, and the compiler would not notice.
    BindableMethods<UI_OptionsMusicVol>().Method("OnValueChange",
                                                 &UI_OptionsMusicVol::OnValueChange);
    r.Register<UI_OptionsSoundVol>("UI_OptionsSoundVol")
        .Field("_Volumeslider", &UI_OptionsSoundVol::_Volumeslider);
    BindableMethods<UI_OptionsSoundVol>().Method("OnValueChange",
                                                 &UI_OptionsSoundVol::OnValueChange);
    // b_SoundOrMusic selects which volume the toggle drives, true for the sound effects and false
    // for the music, so one class serves both switches.
    r.Register<UI_TogleSound>("UI_TogleSound")
        .Field("_TogleSound", &UI_TogleSound::_TogleSound)
        .Field("b_SoundOrMusic", &UI_TogleSound::b_SoundOrMusic);
    BindableMethods<UI_TogleSound>().Method("OnValueChange", &UI_TogleSound::OnValueChange);
    r.Register<UI_TogleVibration>("UI_TogleVibration")
        .Field("_TogleVibration", &UI_TogleVibration::_TogleVibration);
    BindableMethods<UI_TogleVibration>().Method("OnValueChange", &UI_TogleVibration::OnValueChange);
    // b_ToggleState is only a working copy: SetToggle overwrites it from the player record when
    // the switch is shown, so a value set in content does not decide what the player sees.
    r.Register<UI_Togle>("UI_Togle")
        .Field("_TogleFullScreen", &UI_Togle::_TogleFullScreen)
        .Field("b_ToggleState", &UI_Togle::b_ToggleState)
        .Field("en_ToggleType", &UI_Togle::en_ToggleType);
    // SetToggle is bindable as well, so a binding can make the switch read the player record again
    // without storing anything.
    BindableMethods<UI_Togle>()
        .Method("OnValueChange", &UI_Togle::OnValueChange)
        .Method("SetToggle", &UI_Togle::SetToggle);
    // The field has the same name as the one in UI_Togle, but it is registered under its own
    // component and points to this class's member.
    r.Register<UI_TogleFullScreen>("UI_TogleFullScreen")
        .Field("_TogleFullScreen", &UI_TogleFullScreen::_TogleFullScreen);
    BindableMethods<UI_TogleFullScreen>().Method("OnValueChange",
                                                 &UI_TogleFullScreen::OnValueChange);
    using PR = UI_PopUp_Resolution;
    // The vector of resolutions is left out on purpose of content's reach: Start fills it from the
    // screen, so it depends on the machine. `index` is set to -1 and looked up again at each
    // choice.
    r.Register<PR>("UI_PopUp_Resolution")
        .Field("_PopupListResolution", &PR::_PopupListResolution)
        .Field("l_CurentResolution", &PR::l_CurentResolution)
        .Field("index", &PR::index);
    BindableMethods<PR>().Method("OnValueChange", &PR::OnValueChange);
    using PD = UI_PopUp_Diffficulty;
    // The order of L_DeffList matters, as the index chosen in the popup is used directly to pick
    // the label: item 2 shows the name held by entry 2. iListCount is counted again from the list
    // in OnEnable, so a number given in content does not last.
    r.Register<PD>("UI_PopUp_Diffficulty")
        .Field("_PopupListDifficulty", &PD::_PopupListDifficulty)
        .Field("l_CurentDifficulty", &PD::l_CurentDifficulty)
        .Field("L_DeffList", &PD::L_DeffList)
        .Field("iListCount", &PD::iListCount)
        .Field("index", &PD::index);
    BindableMethods<PD>().Method("OnValueChange", &PD::OnValueChange);

    r.Register<UI_Help>("UI_Help")
        .Field("PageList", &UI_Help::PageList)
        .Field("iNumPageList", &UI_Help::iNumPageList)
        .Field("iCurentPage", &UI_Help::iCurentPage)
        .Field("iNextPage", &UI_Help::iNextPage)
        .Field("mButtons", &UI_Help::mButtons);
    BindableMethods<UI_Help>().Method("UpdateList", &UI_Help::UpdateList);
    r.Register<UI_HelpControl>("UI_HelpControl")
        .Field("m_UI_Help", &UI_HelpControl::m_UI_Help)
        .Field("iListDirect", &UI_HelpControl::iListDirect);
    r.RegisterEnum("enum_Helpful", kHelpfulMembers);
    r.Register<UI_Helpful>("UI_Helpful")
        .Field("en_Helpful", &UI_Helpful::en_Helpful)
        .Field("m_HelpfulPrefab", &UI_Helpful::m_HelpfulPrefab)
        .Field("m_HelpfulParent", &UI_Helpful::m_HelpfulParent)
        .Field("m_CurentHelpful", &UI_Helpful::m_CurentHelpful);
    // The bound name differs from the C++ one: bindings say "SetHelpful" and reach ShowHelpful.
    // Making the two alike here would break the bindings that use the present name.
    BindableMethods<UI_Helpful>().Method("SetHelpful", &UI_Helpful::ShowHelpful);
    // The entries of m_CarUnitList are read through the CarUnit codec at the top, which is why
    // that type has no registration of its own as a component.
    r.Register<UI_Market>("UI_Market").Field("m_CarUnitList", &UI_Market::m_CarUnitList);
    BindableMethods<UI_Market>().Method("SetCarUnitList", &UI_Market::SetCarUnitList);
    r.Register<UI_SelectedMark>("UI_SelectedMark").Field("i_UnitId", &UI_SelectedMark::i_UnitId);
    r.Register<UI_CarBuySelect>("UI_CarBuySelect")
        .Field("i_CurUnitId", &UI_CarBuySelect::i_CurUnitId)
        .Field("b_Buy", &UI_CarBuySelect::b_Buy)
        .Field("i_Cost", &UI_CarBuySelect::i_Cost)
        .Field("m_UI_Market", &UI_CarBuySelect::m_UI_Market)
        .Field("m_Gray", &UI_CarBuySelect::m_Gray)
        .Validate([](const UI_CarBuySelect& b, const CompileContext& ctx) {
            // The same rule as for the reward cards: -10 is reported at i_Cost, and 0 passes as a
            // price.
            if (b.i_Cost < 0)
                ctx.At("i_Cost").Error("must be 0 or more (coins)");
        });
    r.Register<UI_AvtoVersion>("UI_AvtoVersion").Field("s_Version", &UI_AvtoVersion::s_Version);
    r.Register<UI_OpenUrl>("UI_OpenUrl").Field("sUrlAdress", &UI_OpenUrl::sUrlAdress);
    r.Register<UI_Tips>("UI_Tips")
        .Field("m_Helpful", &UI_Tips::m_Helpful)
        .Field("m_CardsPanel", &UI_Tips::m_CardsPanel)
        .Field("m_MarketBuy", &UI_Tips::m_MarketBuy)
        .Field("f_ShowTime", &UI_Tips::f_ShowTime)
        .Field("f_TimeLeft", &UI_Tips::f_TimeLeft);

    r.Register<UI_ScreenFader>("UI_ScreenFader")
        .Field("m_FadeOut", &UI_ScreenFader::m_FadeOut)
        .Field("m_FadeIn", &UI_ScreenFader::m_FadeIn);
    // The methods for the end of a fade are bindable along with those that start one, so both ends
    // of a fade can be reached by name.
    BindableMethods<UI_ScreenFader>()
        .Method("SetFadeOut", &UI_ScreenFader::SetFadeOut)
        .Method("SetFadeIn", &UI_ScreenFader::SetFadeIn)
        .Method("FadeOutFinished", &UI_ScreenFader::FadeOutFinished)
        .Method("FadeInFinished", &UI_ScreenFader::FadeInFinished);

    using H = UI_HudResultsPanel;
    r.Register<H>("UI_HudResultsPanel")
        .Field("m_HidenButton", &H::m_HidenButton)
        .Field("m_HidenButtonLabel", &H::m_HidenButtonLabel)
        .Field("m_TopClose", &H::m_TopClose)
        .Field("f_HidenTime", &H::f_HidenTime)
        .Field("b_Hiden", &H::b_Hiden)
        .Field("sTotalLevel", &H::sTotalLevel)
        .Field("sCurentCoins", &H::sCurentCoins)
        .Field("sX3_CurentCoins", &H::sX3_CurentCoins)
        .Field("sCurentScores", &H::sCurentScores)
        .Field("sTopRecords", &H::sTopRecords)
        .Field("sResultsTitle", &H::sResultsTitle)
        .Field("sResultsLine", &H::sResultsLine)
        .Field("b_UseRewardButton", &H::b_UseRewardButton)
        .Field("m_RewardButton", &H::m_RewardButton)
        .Field("m_NewRecordMark", &H::m_NewRecordMark);
    BindableMethods<H>()
        .Method("ResetResultPanel", &H::ResetResultPanel)
        .Method("UpdateAllCoins", &H::UpdateAllCoins);
    r.Register<UI_PopupNumber>("UI_PopupNumber")
        .Field("m_ResultsNum", &UI_PopupNumber::m_ResultsNum);
    BindableMethods<UI_PopupNumber>()
        .Method("ResetPopupNumber", &UI_PopupNumber::ResetPopupNumber)
        .Method("HidePopupNumber", &UI_PopupNumber::HidePopupNumber);
    r.Register<UI_RewardNumber>("UI_RewardNumber")
        .Field("m_RewardNum", &UI_RewardNumber::m_RewardNum)
        .Field("i_RewardNum", &UI_RewardNumber::i_RewardNum)
        .Field("i_CurentRewardNum", &UI_RewardNumber::i_CurentRewardNum);
    r.Register<UI_CoinFlight>("UI_CoinFlight")
        .Field("m_Coins", &UI_CoinFlight::m_Coins)
        .Field("m_Counter", &UI_CoinFlight::m_Counter)
        .Field("i_NextCoin", &UI_CoinFlight::i_NextCoin);
    // The enum of en_TimeBarState is registered at the top of this function with the other shared
    // ones, not beside the component.
    r.Register<UI_TimeBar>("UI_TimeBar")
        .Field("m_UIProgressBar", &UI_TimeBar::m_UIProgressBar)
        .Field("en_TimeBarState", &UI_TimeBar::en_TimeBarState)
        .Field("f_CurentTime", &UI_TimeBar::f_CurentTime);
    BindableMethods<UI_TimeBar>().Method("TimeBarReset", &UI_TimeBar::TimeBarReset);
    r.Register<UI_LevelBar>("UI_LevelBar").Field("m_UIProgressBar", &UI_LevelBar::m_UIProgressBar);
    BindableMethods<UI_LevelBar>().Method("LevelBarReset", &UI_LevelBar::LevelBarReset);

    using S = SplashScreen;
    r.Register<S>("SplashScreen")
        .Field("m_FadeOut", &S::m_FadeOut)
        .Field("m_FadeIn", &S::m_FadeIn)
        .Field("s_Screen", &S::s_Screen)
        .Field("f_Time", &S::f_Time)
        .Field("iFaderState", &S::iFaderState)
        .Validate([](const S& s, const CompileContext& ctx) {
            // Checks the target's name while the content is being checked, so a misspelt scene is
            // reported there, with the name quoted, and not first met when the splash screen moves
            // on.
            if (!Scene::IsSceneName(s.s_Screen))
                ctx.At("s_Screen").Error("\"" + s.s_Screen + "\" is not a scene name");
        });
    // The names match those of UI_ScreenFader, but they belong to this type and lead to
    // SplashScreen's own methods.
    BindableMethods<S>()
        .Method("FadeOutFinished", &S::FadeOutFinished)
        .Method("FadeInFinished", &S::FadeInFinished);

    using L = LevelSettings;
    // The volumes here are the ones last applied, which the component keeps while it runs, not the
    // player's settings. The private random_ is not registered, so content cannot set it and each
    // instance starts from the constant in the class.
    r.Register<L>("LevelSettings")
        .Field("a_LevelMusic", &L::a_LevelMusic)
        .Field("a_LevelAmbient", &L::a_LevelAmbient)
        .Field("en_MainMenuState", &L::en_MainMenuState)
        .Field("m_LevelMusicSource", &L::m_LevelMusicSource)
        .Field("m_LevelAmbientSource", &L::m_LevelAmbientSource)
        .Field("m_LevelSoundFxSource", &L::m_LevelSoundFxSource)
        .Field("SoundClip", &L::SoundClip)
        .Field("b_UseLevelSoundSfx", &L::b_UseLevelSoundSfx)
        .Field("i_Leinght", &L::i_Leinght)
        .Field("f_NextSoundSfxTime", &L::f_NextSoundSfxTime)
        .Field("f_MusicVolume", &L::f_MusicVolume)
        .Field("f_SoundVolume", &L::f_SoundVolume)
        .Field("b_UseStartDelay", &L::b_UseStartDelay)
        .Field("f_StartDelay", &L::f_StartDelay);

    // Unlike the Validate checks above, which are handed one component each, this one is added for
    // the scene as a whole, where references between objects can be examined.
    r.AddSceneCheck("interface references", CheckInterfaceReferences);
}

}  // namespace horde
