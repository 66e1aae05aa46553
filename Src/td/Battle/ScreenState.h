#pragma once
// The screen the game shows, held by the battle map object. None until the splash screens open.

enum class ScreenState : int
{
    None = -1,
    Battle = 0,
    Victory,
    Defeat,
    Loading,
    IngameMenu,
    EpisodeSelect,
    LevelSelect,
    MainMenu,
    Shop,
    UnlockMessage,
    Splash,
    Profiles,
    NewProfileName,
    RenameProfile,
    ModalMessage,
    ConvertCrystals,
};
