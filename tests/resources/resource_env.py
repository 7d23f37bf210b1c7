"""Where the tests find the sources and the baked bundle."""
import json
import os
from pathlib import Path

SOURCE = Path(os.environ.get("PLANDREL_SOURCE_DIR", Path(__file__).resolve().parents[2]))
BUNDLE = Path(os.environ.get("PLANDREL_BUNDLE_DIR", SOURCE / "build" / "bundle"))
ASSETS = SOURCE / "assets"
LANGUAGES = ["en", "de", "fr", "it", "es", "pt", "ru"]

# The editions the desktop build emulates: (tablet, retina, 568-point phone).
PROFILES = {
    "tablet": (True, False, False),
    "tablet-retina": (True, True, False),
    "phone": (False, False, False),
    "phone-retina": (False, True, False),
    "phone-568": (False, True, True),
}


def manifest():
    return json.loads((ASSETS / "manifest" / "resources.json").read_text())


def keys():
    return json.loads((ASSETS / "manifest" / "keys.json").read_text())
