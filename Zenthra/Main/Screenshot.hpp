#ifndef ZN_MAIN_SCREENSHOT_HPP
#define ZN_MAIN_SCREENSHOT_HPP

#include <cstdint>
#include <string>

class SingleOpenGLWindowT;

// The name of the next screenshot in Dir ("" for the working directory): "pic%04u.<Suffix>" with
// the first number from 0 to 9999 whose file cannot be opened for reading; when all exist, 9999
// (that file is overwritten).
std::string GetScreenshotName(const std::string& Dir, const std::string& Suffix);

// Saves Width x Height RGBA pixels, top row first, as the next screenshot in Dir, in the format
// of Suffix, and reports the outcome on the console: "Screenshot "name" saved." or a warning.
void SaveScreenshot(const uint32_t* Pixels, unsigned Width, unsigned Height, const std::string& Dir,
                    const std::string& Suffix);

// Saves the window's current frame buffer in the working directory, in the format that the
// console variable "screenSuffix" names. Nothing happens while the window has no frame buffer.
void TakeScreenshot(SingleOpenGLWindowT& Window);

#endif
