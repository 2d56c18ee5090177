#pragma once

// The kind code of a gateway request: it decides how its reply is dispatched.
namespace RequestKind {
constexpr int NoReplyHandling = 0; // simulation save and status
constexpr int StatusRead = 1;
constexpr int ProfileConfiguration = 2;
constexpr int ProfileList = 3;
constexpr int Write = 4;
constexpr int BatchedRead = 5;
constexpr int SceneList = 6;
constexpr int SceneDetail = 7;
constexpr int SceneSave = 8; // also the scene preview
constexpr int ScheduleList = 9;
constexpr int ScheduleParts = 10;
constexpr int ScheduleSave = 11;
constexpr int AccountCheck = 12;
constexpr int Registration = 14;
constexpr int AlertLog = 15;
constexpr int CommandList = 17;
constexpr int Statistics = 18;
constexpr int RemoteAccessOn = 19;
constexpr int RemoteAccessOff = 20;
constexpr int AddScene = 24;
constexpr int DeleteScene = 25;
constexpr int RenameScene = 26;
constexpr int PageOpen = 27;
constexpr int Simulation = 30;
constexpr int LearnScene = 33;
constexpr int FirmwareUpdate = 38;
constexpr int FirmwareStatus = 39;
constexpr int FirmwareInfo = 40;
constexpr int EnergyChart = 42;
constexpr int EnergyData = 43;
constexpr int EnergyCommand = 44;
constexpr int GatewayImage = 51;
constexpr int AlertSnapshot = 52;
constexpr int SonosAlbumArt = 55;
} // namespace RequestKind
