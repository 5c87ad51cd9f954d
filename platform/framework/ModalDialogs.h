#pragma once
// The dialogs running modally (CDialog::DoModal), for what opens a window of its own
// while one runs and must put it above that dialog rather than the main window.

class CDialog;

// The dialog whose modal run began last and has not ended; null when none runs.
CDialog* InnermostModalDialog();
