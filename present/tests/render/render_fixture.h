// Fixture of the renderer tests: a 640 x 480 x 16 canvas made current, a work file set in a temp
// folder whose objects, folder values and screen backgrounds a test adds, and pixel helpers.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/canvas.h"
#include "platform/gdi/surface.h"
#include "present/tests/canvas_setup.h"

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Appends an object row; returns its record number.
    long AddObject(const TestObject& o);
    // Creates the folders and screens tables (the folders table gets the columns of the data and
    // image fields added so far) and opens the file at folder 1, screen 1.
    void OpenFileSet();
    void SetBackground(const std::string& background, long folder = 1, int screen = 1);
    // Writes a folder column of folder 1.
    void SetFolderValue(const std::string& column, const std::string& value);
    void SetFolderNumber(const std::string& column, double value);

    // A 16-bit top-row-first TGA of w x h pixels of one colour in the temp folder; returns its host path.
    std::string WriteTga(const std::string& name, int w, int h, gdi::ColorRef colour);

    // An 8-bit colour-mapped TGA of one colour (entry 1 of its map) for 8-bit displays.
    std::string WriteTga8(const std::string& name, int w, int h, gdi::ColorRef colour);
    // A 24-bit PCX of one colour.
    std::string WritePcx(const std::string& name, int w, int h, gdi::ColorRef colour);
    // Re-creates the display and the canvas at another depth.
    void UseDepth(int depth);

    gdi::ColorRef Window(int x, int y) const;
    gdi::ColorRef Buffer(int x, int y) const;
    // The colour as the canvas can show it.
    gdi::ColorRef Shown(gdi::ColorRef c) const;
    // Pixels of the window rectangle (inclusive) that show c.
    int CountWindow(int x1, int y1, int x2, int y2, gdi::ColorRef c) const;
    std::vector<std::uint8_t> WindowBytes() const;
    std::vector<std::uint8_t> BufferBytes() const;

    std::filesystem::path dir;
    std::unique_ptr<forms::Canvas> canvas;
    long nextObjNum = 1;
};
