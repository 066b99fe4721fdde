"""The level authoring kit behind tools/levels.py: from compact level sources to Tiled rooms."""
