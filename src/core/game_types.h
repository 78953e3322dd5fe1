#pragma once
// The enums every subsystem shares. Their names are data: a Sound's name is its clip under
// "GameSounds/", a WindowType's name its template under "Windows/", and data files and log texts
// write enumerators by name ("GiveMeASign"). Values run from 0 without gaps, in the order below.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/reflect/enum_names.h"

enum class Difficulty { Easy, Normal, Hard, Professional };

enum class EvidenceType { EMFReader, TempBelowZero, HandPrints, Sign, Radio };

enum class Phrase { GiveMeASign, AreYouAngry };

enum class Sound {
  CameraSound,
  CloseDoor,
  Drinking,
  EMF_long,
  EMF_short,
  GhostCloseDoor,
  LightSwitch,
  OpenDoor,
  RadioSound,
  ToolSwitch,
  WardrobeDoor,
  Writing,
  Ghost_scream,
  Heartbeat,
  Player_panick,
  WheelTick,
  GhostDeath,
  Truck_door_panel,
  Truck_Doors,
  Truck_Engine,
};

enum class WindowType {
  MultiplayerHub,
  MultiplayerTeamsManager,
  SettingsWindow,
  LeaveWindow,
  LoadingScreen,
  Dashboard,
  CreateCharacter,
  CameraConfig,
  Gallery,
  MissionResults,
  Welcome,
  Hide,
  TakeThePicture,
  TutorialRevive,
  StoreMonitorWindow,
  Revive,
};

template <>
struct sh::EnumNames<Difficulty> {
  static constexpr std::array names{"Easy", "Normal", "Hard", "Professional"};
};

template <>
struct sh::EnumNames<EvidenceType> {
  static constexpr std::array names{"EMFReader", "TempBelowZero", "HandPrints", "Sign", "Radio"};
};

template <>
struct sh::EnumNames<Phrase> {
  static constexpr std::array names{"GiveMeASign", "AreYouAngry"};
};

template <>
struct sh::EnumNames<Sound> {
  static constexpr std::array names{"CameraSound",  "CloseDoor",     "Drinking",         "EMF_long",
                                    "EMF_short",    "GhostCloseDoor", "LightSwitch",     "OpenDoor",
                                    "RadioSound",   "ToolSwitch",    "WardrobeDoor",     "Writing",
                                    "Ghost_scream", "Heartbeat",     "Player_panick",    "WheelTick",
                                    "GhostDeath",   "Truck_door_panel", "Truck_Doors",   "Truck_Engine"};
};

template <>
struct sh::EnumNames<WindowType> {
  static constexpr std::array names{"MultiplayerHub", "MultiplayerTeamsManager", "SettingsWindow",
                                    "LeaveWindow",    "LoadingScreen",           "Dashboard",
                                    "CreateCharacter", "CameraConfig",           "Gallery",
                                    "MissionResults", "Welcome",                 "Hide",
                                    "TakeThePicture", "TutorialRevive",          "StoreMonitorWindow",
                                    "Revive"};
};

// Every value of a shared enum, in declaration order (loops over Sound, Phrase, ...).
template <sh::NamedEnum E>
constexpr std::array<E, sh::EnumNames<E>::names.size()> AllValues() {
  std::array<E, sh::EnumNames<E>::names.size()> values{};
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<E>(i);
  return values;
}

// The enumerator's name ("LightSwitch"); empty for a value outside the enum.
template <sh::NamedEnum E>
constexpr std::string_view NameOf(E value) {
  return sh::EnumName(value).value_or(std::string_view{});
}

// The value of that name, if any.
template <sh::NamedEnum E>
constexpr std::optional<E> ValueNamed(std::string_view name) {
  return sh::ParseEnum<E>(name);
}

// What the journal shows for an evidence type ("EMF Red", "Spirit Box").
constexpr std::string_view DisplayName(EvidenceType type) {
  constexpr std::array<std::string_view, 5> names{"EMF Red", "Freezing Temperature", "Fingerprints",
                                                  "Ghost Writing", "Spirit Box"};
  const auto index = static_cast<std::size_t>(type);
  return index < names.size() ? names[index] : std::string_view{};
}

// Log texts print the shared enums by name, as "{0}" with a Sound gives "LightSwitch".
inline std::string ToDisplayString(Difficulty v) { return std::string(NameOf(v)); }
inline std::string ToDisplayString(EvidenceType v) { return std::string(NameOf(v)); }
inline std::string ToDisplayString(Phrase v) { return std::string(NameOf(v)); }
inline std::string ToDisplayString(Sound v) { return std::string(NameOf(v)); }
inline std::string ToDisplayString(WindowType v) { return std::string(NameOf(v)); }
