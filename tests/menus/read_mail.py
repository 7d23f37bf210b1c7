"""Reads a mail the game wrote and prints its parts as JSON: a real mail parser
checks the MIME message, an HTML parser the body's links and pictures."""
import email
import email.policy
import json
import sys
from html.parser import HTMLParser


class Collector(HTMLParser):
    def __init__(self):
        super().__init__()
        self.links, self.images, self.heights = [], [], []

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == "a":
            self.links.append(a.get("href"))
        if tag == "img":
            self.images.append(a.get("src"))
            if a.get("width") == "240":
                self.heights.append(a.get("height"))


with open(sys.argv[1], "rb") as f:
    message = email.message_from_binary_file(f, policy=email.policy.default)
body = message.get_content()
collector = Collector()
collector.feed(body)
print(json.dumps({
    "subject": str(message["subject"]),
    "content_type": message.get_content_type(),
    "charset": message.get_content_charset(),
    "body": body,
    "links": collector.links,
    "images": collector.images,
    "screen_heights": collector.heights,
}))
