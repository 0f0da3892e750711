#pragma once
// The recording test double of the correction engine (library ZyxCorrectionEngineRecorder, linked in
// place of ZyxCorrectionEngine): the same Engine, Agent and Target calls, which compute nothing but
// write one line per call into a log that tests read back to check the order of calls.
//
// Lines, for example:
//   "Engine::Initialize", "Engine::RegisterCorrection Distortion", "Agent::Agent 600x400",
//   "Agent::AddTarget 3 -> T1", "Agent::AddTarget TestHisto 3 -> T2", "T1.SetParameters",
//   "T1.ComputeScaledOutputSize 0", "T1.ComputeScaledOutputImage 2", "T1.ComputeScaledDownOutputRect 1",
//   "T1.ComputeScaledOutputSubImage 0 10 20 30 40", "T1.CollectPreparedParameters 0",
//   "T1.GetOutputParams 2", "T1.ProjectPointCoordinates 0 InputImage OutputImage",
//   "Agent::UpdateParameters TestHisto", "Agent::ScheduleProcess TestHisto 1", "T2.Process 1",
//   "Agent::GetOutputParameters TestHisto 1", "Agent::RemoveTarget T1", "Agent::SetProfile",
//   "Agent::SetProfileWithImageInfo", "Agent::GetProfile", "Keystoning::IsPointsConfigurationValid 0".
// Sizes: the output at scale 0 is the agent's input size unless SetOutputSize says otherwise; level n
// halves it n times (rounded up). Projections are the identity scaled to the level.

#include <string>
#include <vector>

#include <ZyxFramework/Value.h>

namespace Zyx {
namespace Recorder {

std::vector<std::string> Calls();
// Forgets the calls and restores every answer below to its default.
void Reset();

void SetOutputSize(int width, int height);         // 0, 0: the input's size (default)
void SetComputeResult(bool ok);                    // answer of every computing call (default true)
void SetPointsConfigurationValid(bool valid);      // default true
void SetOutputParameters(const Dictionary& values); // CollectPreparedParameters, GetOutputParams (default empty)

} // namespace Recorder
} // namespace Zyx
