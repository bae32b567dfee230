// The actions of the Sound, Video, Document and Animation buttons and the players they use: the tools
// form's multimedia control, media command strings for AVI clips, the software MPEG device and the
// ReelMagic board, the MPEG board library, analog video devices on a serial port, the document window,
// the animation control and the image library's own FLI player.
#pragma once

#include <string>

#include "core/base/serialdevices.h"  // gVideoCommands, LoadVideoDeviceCommands

void SoundAction();
void VideoAction();
void DocumentAction();
void AnimationAction();

// The digital players of the Video action; the current object gives the picture's rectangle.
void PlayAviClip(const std::string& file);
void PlayMediaFile(const std::string& file);
void PlayReelMagicClip(int x, int y, const std::string& file);
void PlaySoftwareMpegClip(const std::string& file);


// The bytes an analog command sends: the template's parts decoded as device command strings, the
// first "%s" replaced by a blank, the start address and a blank, the second by the same with the stop
// address; the addresses go in as they stand, so no character of theirs can change the command.
// ok false when a part of the template does not decode.
std::string VideoCommandBytes(const std::string& commandTemplate, const std::string& start, const std::string& stop,
                              bool* ok = nullptr);

// The MPEG board plays ("Playing" in gNameInput while its clip is open): a cancel request closes it.
bool MpegBoardPlaying();
void CloseMpegBoard();
