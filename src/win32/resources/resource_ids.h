#pragma once

// The program's resources, numbered for the resource script and the code alike.
#define DUNEFOLD_ICON_ID 1
#define DUNEFOLD_LOGO_ID 2
