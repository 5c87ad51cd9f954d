#pragma once
// The skin's pictures at run time: the bitmaps (button strips, tiles, icons of the
// menus and lists, the splash picture, the program's icon 128) and the hand cursor 310,
// which the build draws into the program's resource folder. Start-up registers them
// once; so do tests that make skinned windows.

// Registers the bitmaps by name and number and the hand cursor 310 (its hot spot the
// fingertip at 5, 0). False when the folder or the cursor's picture is missing; the
// windows then fail to make the buttons whose strips are missing, and the platform's
// pointing hand stands in for the cursor.
bool LoadSkinResources();