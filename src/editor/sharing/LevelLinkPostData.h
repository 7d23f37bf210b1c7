// The feed post of a level link, as the social network's "feed" dialog takes
// it: the short link as link and caption, the product's share picture (an
// address on its web site, a setting), and the localised title and text.
#pragma once

#include "platform/services/SocialNetworkClient.h"

#include <string>

class LevelLinkPostData final {
public:
    static constexpr const char* kLinkKey = "link";
    static constexpr const char* kCaptionKey = "caption";
    static constexpr const char* kPictureKey = "picture";
    static constexpr const char* kNameKey = "name";
    static constexpr const char* kDescriptionKey = "description";
    // The setting with the share picture's address; without it the post has no picture.
    static constexpr const char* kPictureSetting = "social.pictureAddress";

    LevelLinkPostData() = delete;
    static platform::SocialNetworkClient::Parameters dataWithLink(const std::string& link);
};
