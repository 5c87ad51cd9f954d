#pragma once
// Carrying last year's return forward. Last year's product kept its returns in the same
// container format (".bx6", backups ".bk6"); CModuleManager::ImportPriorYearFile reads
// one into a container of its own, empties the current return (attached states stay
// attached) and hands every saved copy of an attached module to this year's federal
// module, which converts it (the members are declared in core/ModuleManager.h and
// defined in PriorYearImport.cpp). These are the texts and places it uses.

// The open-file dialog.
inline constexpr char kPriorYearDialogTitle[] = "Select Brelix 2006 Return";
inline constexpr char kPriorYearFilter[] = "2006 Tax Return Files (*.bx6, *.bk6)|*.bx6;*.bk6||";
// Where last year's product remembered its last return (settings of the current user).
inline constexpr char kPriorYearSettingsKey[] = "Software\\Halvornstead Software\\Brelix 2006\\DATA";
inline constexpr char kPriorYearLastFileValue[] = "LAST FILE OPENED";

// The one detail list carried forward: the descriptions (never the dates or amounts)
// of the cash contributions on Schedule A.
inline constexpr char kCarriedDetailModule[] = "FEDERAL";
inline constexpr char kCarriedDetailForm[] = "USSCHA";
inline constexpr char kCarriedDetailField[] = "CASHCON";
