/*
 * Builds the post's key-value map from a short link, using the link itself as caption and the
 * localised texts as name and description.
 */
#include "editor/sharing/LevelLinkPostData.h"

#include "frame/text/LocalizationHelper.h"
#include "platform/data/Settings.h"

platform::SocialNetworkClient::Parameters LevelLinkPostData::dataWithLink(const std::string& link)
{
    platform::SocialNetworkClient::Parameters data{
        {kLinkKey, link},
        {kCaptionKey, link},
        {kNameKey, LocalizationHelper::localizeString("editor_facebook_link_title")},
        {kDescriptionKey, LocalizationHelper::localizeString("editor_facebook_link_description")},
    };
    const std::string picture = platform::Settings::shared().getString(kPictureSetting);
    // With the setting empty the key is left out altogether, not sent with an empty value.
    if (!picture.empty()) data[kPictureKey] = picture;
    return data;
}
