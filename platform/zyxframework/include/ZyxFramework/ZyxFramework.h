#pragma once
// Everything of the image framework in one include.

#include "CameraBody.h"
#include "ColorSpace.h"
#include "ColorTransform.h"
#include "Exif.h"
#include "Geometry.h"
#include "Image.h"
#include "ImageWriter.h"
#include "Logging.h"
#include "LuaSerializer.h"
#include "Object.h"
#include "PixelData.h"
#include "PixelFormat.h"
#include "Status.h"
#include "ThreadGraph.h"
#include "CalibrationDatabase.h"
#include "Value.h"
