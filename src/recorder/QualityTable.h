#pragma once

#include <array>
#include <string>

namespace sonveld {

// The six recording qualities, all mono.
struct Quality {
    int bitsPerSample;
    int sampleRate;
    const char* listText;     // the main window's quality list
    const char* dialogText;   // the new-record dialog's list
    const char* mciFormat;    // the format a new wave device records in
};

inline constexpr std::array<Quality, 6> QualityTable{{
    {8, 44100, "0: 8Bit 44.100kHz", "8Bit 44.100kHz", "BITSPERSAMPLE 8 CHANNELS 1 SAMPLESPERSEC 44100 BYTESPERSEC 44100"},
    {8, 22050, "1: 8Bit 22.050kHz", "8Bit 22.050kHz", "BITSPERSAMPLE 8 CHANNELS 1 SAMPLESPERSEC 22050 BYTESPERSEC 22050"},
    {8, 11025, "2: 8Bit 11.025kHz", "8Bit 11.025kHz", "BITSPERSAMPLE 8 CHANNELS 1 SAMPLESPERSEC 11025 BYTESPERSEC 11025"},
    {16, 44100, "3:16Bit 44.100kHz", "16Bit 44.100kHz", "BITSPERSAMPLE 16 CHANNELS 1 SAMPLESPERSEC 44100 BYTESPERSEC 88200"},
    {16, 22050, "4:16Bit 22.050kHz", "16Bit 22.050kHz", "BITSPERSAMPLE 16 CHANNELS 1 SAMPLESPERSEC 22050 BYTESPERSEC 44100"},
    {16, 11025, "5:16Bit 11.025kHz", "16Bit 11.025kHz", "BITSPERSAMPLE 16 CHANNELS 1 SAMPLESPERSEC 11025 BYTESPERSEC 22050"},
}};

// The format string of a quality; empty for an index that picks no row (nothing selected).
inline std::string MciFormatOf(int qualityIndex)
{
    return qualityIndex >= 0 && qualityIndex < static_cast<int>(QualityTable.size()) ? QualityTable[qualityIndex].mciFormat
                                                                                     : std::string();
}

// The quality chosen last, kept in the settings store between runs.
inline constexpr const char* kQualitySettingApp = "Sonveld";
inline constexpr const char* kQualitySettingSection = "sound";
inline constexpr const char* kQualitySettingKey = "quality";

// The stored quality index, when it is one the quality list can show (-1 selects nothing); 0 otherwise.
inline int QualitySettingIndex(const std::string& text)
{
    try {
        size_t used = 0;
        const int index = std::stoi(text, &used);
        if (used == text.size() && index >= -1 && index < static_cast<int>(QualityTable.size()))
            return index;
    } catch (const std::exception&) {
    }
    return 0;
}

}  // namespace sonveld
