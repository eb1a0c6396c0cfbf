namespace sky::app {}
