// Quorvelkit: the whole public interface in one include.
//
// The units of the pack (Qled.h, Qseg.h, Mystd.h, Std2.h) bring in their
// components; the layer headers below them (rtl, gdi, classes, graphics,
// controls, host) are what a program uses to make forms, draw and run.
// Every public header is reachable from here; a test checks that, and
// that each header also compiles on its own.
#pragma once

// Units of the pack.
#include "quorvelkit/Mystd.h"
#include "quorvelkit/Qled.h"
#include "quorvelkit/Qseg.h"
#include "quorvelkit/Std2.h"

// The pack's shared parts.
#include "quorvelkit/pack/Registration.h"
#include "quorvelkit/pack/frame/Conventions.h"
#include "quorvelkit/pack/frame/Offscreen.h"
#include "quorvelkit/pack/frame/PaletteBitmaps.h"

// Run-time library: strings, formatting, streams, settings.
#include "quorvelkit/rtl/CodePage.h"
#include "quorvelkit/rtl/DateTime.h"
#include "quorvelkit/rtl/Exceptions.h"
#include "quorvelkit/rtl/Format.h"
#include "quorvelkit/rtl/FormatSettings.h"
#include "quorvelkit/rtl/Math.h"
#include "quorvelkit/rtl/Registry.h"
#include "quorvelkit/rtl/Streams.h"
#include "quorvelkit/rtl/StringList.h"
#include "quorvelkit/rtl/SysUtils.h"
#include "quorvelkit/rtl/Types.h"

// Drawing device.
#include "quorvelkit/gdi/Dc.h"
#include "quorvelkit/gdi/Image.h"
#include "quorvelkit/gdi/RasterOps.h"
#include "quorvelkit/gdi/Region.h"
#include "quorvelkit/gdi/Replay.h"
#include "quorvelkit/gdi/Spans.h"
#include "quorvelkit/gdi/Surface.h"
#include "quorvelkit/gdi/Text.h"
#include "quorvelkit/gdi/TextLayout.h"

// Component model and form files.
#include "quorvelkit/classes/Component.h"
#include "quorvelkit/classes/Events.h"
#include "quorvelkit/classes/Filer.h"
#include "quorvelkit/classes/FormFile.h"
#include "quorvelkit/classes/Object.h"
#include "quorvelkit/classes/Persistent.h"
#include "quorvelkit/classes/Publisher.h"
#include "quorvelkit/classes/Registry.h"
#include "quorvelkit/classes/Set.h"
#include "quorvelkit/classes/Thread.h"
#include "quorvelkit/classes/TypeInfo.h"

// Graphics objects.
#include "quorvelkit/graphics/Bitmap.h"
#include "quorvelkit/graphics/Canvas.h"
#include "quorvelkit/graphics/Color.h"
#include "quorvelkit/graphics/Font.h"
#include "quorvelkit/graphics/Graphic.h"
#include "quorvelkit/graphics/GraphicsObject.h"
#include "quorvelkit/graphics/Icon.h"
#include "quorvelkit/graphics/Picture.h"

// Controls, forms and the application.
#include "quorvelkit/controls/Application.h"
#include "quorvelkit/controls/CheckBox.h"
#include "quorvelkit/controls/ComboBox.h"
#include "quorvelkit/controls/Controls.h"
#include "quorvelkit/controls/ExtCtrls.h"
#include "quorvelkit/controls/FileCtrl.h"
#include "quorvelkit/controls/Forms.h"
#include "quorvelkit/controls/GraphicsBridge.h"
#include "quorvelkit/controls/Header.h"
#include "quorvelkit/controls/Menus.h"
#include "quorvelkit/controls/Messages.h"
#include "quorvelkit/controls/Platform.h"
#include "quorvelkit/controls/Publish.h"
#include "quorvelkit/controls/ScrollBar.h"
#include "quorvelkit/controls/StdCtrls.h"
#include "quorvelkit/controls/Style3D.h"
#include "quorvelkit/controls/Timer.h"
#include "quorvelkit/controls/WinControl.h"

// Hosts: headless and SDL.
#include "quorvelkit/host/Headless.h"
#include "quorvelkit/host/Host.h"
