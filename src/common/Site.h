#pragma once

namespace sonveld {

// The maker's web site, set when the program is built.
inline constexpr const char* HomePageUrl = SONVELD_HOME_PAGE_URL;
inline constexpr const char* SiteName = SONVELD_SITE_NAME;
inline constexpr const char* CodecSiteUrl = SONVELD_CODEC_SITE_URL;

}  // namespace sonveld
