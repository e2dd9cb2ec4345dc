// The whole form library and component pack in one include.
#pragma once

#include <forms/application.h>
#include <forms/classes.h>
#include <forms/clipboard.h>
#include <forms/controls.h>
#include <forms/ext_controls.h>
#include <forms/form.h>
#include <forms/graphics.h>
#include <forms/ini_file.h>
#include <forms/menus.h>
#include <forms/registry.h>
#include <forms/single_instance.h>
#include <forms/std_controls.h>
#include <forms/sysutils.h>
#include <forms/types.h>
