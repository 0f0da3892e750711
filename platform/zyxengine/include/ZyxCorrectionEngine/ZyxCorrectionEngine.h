#pragma once
// Everything of the correction engine in one include.

#include "Agent.h"
#include "CalibrationModule.h"
#include "Engine.h"
#include "ParameterKeys.h"
#include "Target.h"
