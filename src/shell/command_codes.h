// The numbers of the commands that menus, tool bars, the tree and other threads send.
#pragma once

namespace rz {

// Database level.
inline constexpr int kCmdNewDatabase = 11000;
inline constexpr int kCmdNewRack = 11003;
inline constexpr int kCmdNewBoard = 11004;
inline constexpr int kCmdDeleteCard = 11005;
inline constexpr int kCmdDeleteRack = 11006;
inline constexpr int kCmdDeleteDatabase = 11007;
inline constexpr int kCmdWorkWindowSave = 11009;  // ask the work window to save
inline constexpr int kCmdSave = 11010;
inline constexpr int kCmdSelectItem = 11011;
inline constexpr int kCmdExportCard = 11012;
inline constexpr int kCmdImportCard = 11013;
inline constexpr int kCmdCopyCard = 11014;  // a dropped card onto a rack
inline constexpr int kCmdShowMessage92 = 11015;
inline constexpr int kCmdCheckLeave = 11016;
inline constexpr int kCmdRackSendAll = 11018;     // every card of the rack
inline constexpr int kCmdRackReceiveAll = 11019;
inline constexpr int kCmdRackExport = 11020;      // the rack's cards as CSV
inline constexpr int kCmdRackConnected = 11025;     // posted by the connect thread
inline constexpr int kCmdRackNotConnected = 11026;  // posted by the connect thread
inline constexpr int kCmdTimerTick = 11028;
inline constexpr int kCmdAbout = 11029;
inline constexpr int kCmdPrivilegeChanged = 11030;  // to the work windows
inline constexpr int kCmdArchitecturalView = 11031;
inline constexpr int kCmdPlantView = 11032;
inline constexpr int kCmdNewStation = 11033;
inline constexpr int kCmdDeleteStation = 11034;
inline constexpr int kCmdNewMachine = 11036;
inline constexpr int kCmdDeleteMachine = 11037;
inline constexpr int kCmdStartAcquisition = 11039;
inline constexpr int kCmdStopAcquisition = 11040;
inline constexpr int kCmdStripChart = 11041;  // bar-chart viewer, -tstrip
inline constexpr int kCmdBarChart = 11042;    // bar-chart viewer, -tbar
inline constexpr int kCmdTrendChart = 11043;  // trend viewer, -ttrend
inline constexpr int kCmdAverageChart = 11044;  // trend viewer, -tavg
inline constexpr int kCmdImportDatabase = 11045;
inline constexpr int kCmdExportDatabase = 11046;
inline constexpr int kCmdExit = -11;
inline constexpr int kCmdCloseWindow = -3500;

// Card level: 10000 to 10107 go to the card command handler.
inline constexpr int kCmdCardFirst = 10000;
inline constexpr int kCmdCardLast = 10107;
inline constexpr int kCmdInvalidItem = 10004;  // error 132, titled 193
inline constexpr int kCmdVibrationInput1 = 10006;  // .. 10009
inline constexpr int kCmdVibrationInput4 = 10009;
inline constexpr int kCmdSpeedInput1 = 10010;
inline constexpr int kCmdSpeedInput2 = 10011;
inline constexpr int kCmdVibrationConfig = 10016;
inline constexpr int kCmdSpeedConfig = 10017;
inline constexpr int kCmdSummaryToFile = 10019;
inline constexpr int kCmdSendCfg = 10020;
inline constexpr int kCmdReadCfg = 10021;
inline constexpr int kCmdDavudar = 10024;  // outputs viewer
inline constexpr int kCmdGlobalStatus = 10025;
inline constexpr int kCmdSystemIdentification = 10026;
inline constexpr int kCmdDebugRead = 10027;
inline constexpr int kCmdDebugWrite = 10028;
inline constexpr int kCmdRelays = 10030;
inline constexpr int kCmdAnalogOutputs = 10031;
inline constexpr int kCmdSummary = 10032;
inline constexpr int kCmdSetReadOnly = 10043;
inline constexpr int kCmdSetUser = 10044;
inline constexpr int kCmdSetMaster = 10045;
inline constexpr int kCmdSetSuper = 10046;
inline constexpr int kCmdHelpContents = 10047;
inline constexpr int kCmdCardIdentification = 10049;
inline constexpr int kCmdFurtherStatus = 10050;
inline constexpr int kCmdDebugOperations = 10051;
inline constexpr int kCmdChangePasswords = 10052;
inline constexpr int kCmdProcessing1 = 10053;      // .. 10056: processing function 1..4
inline constexpr int kCmdProcessing4 = 10056;
inline constexpr int kCmdDualProcessing1 = 10057;  // .. 10058: dual function 1..2
inline constexpr int kCmdDualProcessing2 = 10058;
inline constexpr int kCmdRelayLogic1 = 10079;  // .. 10086 for relays 1 to 8
inline constexpr int kCmdRelayLogic8 = 10086;
inline constexpr int kCmdLogAlarm1 = 10087;  // .. 10090
inline constexpr int kCmdLogAlarm4 = 10090;
inline constexpr int kCmdValidate = 10097;  // the work window checks its fields
inline constexpr int kCmdSerialNone = 10102;  // 10102 + n chooses COMn
inline constexpr int kCmdSerialCom1 = 10103;
inline constexpr int kCmdSerialCom2 = 10104;
inline constexpr int kCmdSerialCom3 = 10105;
inline constexpr int kCmdSerialCom4 = 10106;
inline constexpr int kCmdRefresh = 10107;

}  // namespace rz
