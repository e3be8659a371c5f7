"""Content of what watches the game from outside: the reminder starter of the main scene."""


def main_objects():
    """The main scene's reminder starter: it starts the scheduler when a reminder schedule is on."""
    return [{"name": "Reminders", "components": [{"type": "SimpleAndroidNotficationLanuch"}]}]
